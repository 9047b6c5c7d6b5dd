// Templates that a user completes in the web site's form. They are Chinese in both interface languages.
#pragma once

#include "base/Date.h"
#include "model/Enumerations.h"

#include <QString>

#include <optional>

namespace tavelin {

/// Without a plan, the user is signed out. The source says where in the application the request began.
QString supportRequestText(const std::optional<QString>& email, std::optional<AccountPlan> plan, const QString& source,
                           Date now);
QString teamRequestText(const std::optional<QString>& email, AccountPlan plan, Date now);
QString mobileAppInterestText(const std::optional<QString>& email, std::optional<AccountPlan> plan, Date now);

} // namespace tavelin
