/*
 * Shows the stored history and deletes from it, one item or all. Each deletion goes to the sync
 * service first, then to the store, and the list is then read again from the store.
 */
#include "panel/PanelHistory.h"

#include "backend/SyncService.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {

PanelHistory::PanelHistory(const PanelServices& services)
    : m_services(services)
{
    reload();
}

void PanelHistory::reload()
{
    items.set(m_services.store.loadHistory());
}

void PanelHistory::deleteHistoryItem(QUuid id)
{
    m_services.sync.deleteHistoryItem(id);
    m_services.store.deleteHistoryItem(id);
    reload();
}

void PanelHistory::clearHistory()
{
    m_services.sync.deleteAllHistory();
    m_services.store.clearHistory();
    reload();
}

} // namespace tavelin
