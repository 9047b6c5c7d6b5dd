// The ways out of the control panel: pages of the web site, previewed here or opened in the browser, and the
// desktop's own settings tools.
#pragma once

#include "base/Observed.h"
#include "panel/ExternalWebLink.h"
#include "panel/PanelServices.h"

#include <optional>

namespace tavelin {

class PanelLinks {
public:
    explicit PanelLinks(const PanelServices& services);

    /// The preview sheet shows for as long as this holds a link.
    Observed<std::optional<ExternalWebLink>> externalWebLink;
    /// Set when `openSoundSettings` found no tool to start, until one starts.
    Observed<bool> isSoundToolMissing;

    /// Without a link, nothing happens.
    void presentExternalLink(std::optional<ExternalWebLink> link);
    void openExternalLinkInNewWindow(const ExternalWebLink& link) const;
    void copyExternalLink(const ExternalWebLink& link) const;

    /// With the user's invite code, if any.
    void openPricingPage() const;
    void openFeedbackPage() const;
    void openNetworkSettings() const;
    void openSoundSettings();

private:
    PanelServices m_services;
};

} // namespace tavelin
