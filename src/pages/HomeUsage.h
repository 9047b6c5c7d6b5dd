// The figures of the home page's usage strip, written in the interface language.
#pragma once

#include "base/Date.h"
#include "model/QuotaStatus.h"
#include "panel/ValueAndUnit.h"

#include <QString>

#include <optional>

namespace tavelin {

/// With one decimal, unless that is 0.
QString compactNumberText(double number);

ValueAndUnit dictationTimeParts(double seconds);
ValueAndUnit characterCountParts(qint64 count);
ValueAndUnit minutesSavedParts(qint64 minutes);
ValueAndUnit paceParts(qint64 charactersPerMinute);

/// One bar of the quota card, with the text above it.
struct QuotaMeter {
    QString text;
    double fraction = 0;

    bool operator==(const QuotaMeter&) const = default;
};

QuotaMeter speechMeter(const std::optional<QuotaStatus>& status);
QuotaMeter aiMeter(const std::optional<QuotaStatus>& status);

QString quotaUsageText(std::optional<double> used, std::optional<double> allowance, const QString& unit);
/// The date follows the desktop's locale.
QString quotaResetText(std::optional<Date> resetAt);

} // namespace tavelin
