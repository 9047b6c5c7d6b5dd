// The dictation history as the control panel shows it. A deletion takes the recording and the synced copy with it.
#pragma once

#include "base/Observed.h"
#include "model/DictationHistoryItem.h"
#include "panel/PanelServices.h"

#include <vector>

namespace tavelin {

class PanelHistory {
public:
    explicit PanelHistory(const PanelServices& services);

    /// Newest first.
    Observed<std::vector<DictationHistoryItem>> items;

    void reload();
    void deleteHistoryItem(QUuid id);
    void clearHistory();

private:
    PanelServices m_services;
};

} // namespace tavelin
