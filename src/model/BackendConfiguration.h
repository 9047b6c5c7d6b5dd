// Whether this copy has a backend to talk to, and the link to the pricing page.
#pragma once

#include "platform/BuildValues.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavelin {

/// The gate in front of every request: neither value is blank or still a placeholder.
bool backendCredentialsPresent(const QString& backendURL, const QString& publishableKey);
bool backendCredentialsPresent(const BuildValues& build);

/// False while the build carries a placeholder. Blank values pass.
bool isBackendConfigured(const BuildValues& build);

/// Blank codes are left out.
std::optional<QUrl> pricingPageURL(const BuildValues& build, bool pro, const std::optional<QString>& inviteCode = {},
                                   const std::optional<QString>& promoCode = {});

} // namespace tavelin
