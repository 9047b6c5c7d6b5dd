/*
 * Leads the user to web pages and system settings. A link to preview is only put into
 * `externalWebLink`, for the view to react to; the other ways go straight to the workspace or the
 * clipboard.
 */
#include "panel/PanelLinks.h"

#include "desktop/Applications.h"
#include "model/BackendConfiguration.h"
#include "model/OrvelLocalStore.h"
#include "platform/Clipboard.h"

namespace tavelin {

PanelLinks::PanelLinks(const PanelServices& services)
    : m_services(services)
{
}

void PanelLinks::presentExternalLink(std::optional<ExternalWebLink> link)
{
    // Takes the optional results of `ExternalWebLink` as they are. An empty one does not close a
    // preview already open.
    if (link)
        externalWebLink.set(std::move(link));
}

void PanelLinks::openExternalLinkInNewWindow(const ExternalWebLink& link) const
{
    m_services.workspace.open(link.url);
}

void PanelLinks::copyExternalLink(const ExternalWebLink& link) const
{
    m_services.clipboard.setText(link.url.toString(QUrl::FullyEncoded));
}

void PanelLinks::openPricingPage() const
{
    // Reads the invite code at each click, so a changed one is used at once.
    if (const auto page = pricingPageURL(m_services.build, true, m_services.store.preferences().inviteCode))
        m_services.workspace.open(*page);
}

void PanelLinks::openFeedbackPage() const
{
    openURLString(m_services.workspace, m_services.build.webURL + "/feedback");
}

void PanelLinks::openNetworkSettings() const
{
    m_services.workspace.openSettings(SystemSettingsPane::network);
}

void PanelLinks::openSoundSettings()
{
    // Success writes false, which clears the notice of an earlier failed attempt.
    isSoundToolMissing.set(!m_services.workspace.openSettings(SystemSettingsPane::sound));
}

} // namespace tavelin
