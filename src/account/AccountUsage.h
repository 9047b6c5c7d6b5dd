// The figures of the account page, written in the interface language.
#pragma once

#include "base/Date.h"
#include "model/QuotaStatus.h"
#include "panel/ValueAndUnit.h"

#include <QString>

namespace tavelin {

/// At most 1; 0 without an allowance.
double usageRatio(const QuotaBucket& bucket);

/// "12.5 / 600", from seconds. The decimals are those of the used amount.
QString minutesPairText(int decimals, double usedSeconds, double quotaSeconds);
/// "999", "1.5k", "500k".
QString compactCountText(double amount);
/// The date follows the desktop's locale.
QString resetText(Date resetAt);
ValueAndUnit characterCountText(qint64 characters);

} // namespace tavelin
