/*
 * Turns raw quota figures, in seconds and counts, into the short texts of the account page. The
 * wording follows the interface language, and the helpers only compute and format, without
 * changing the bucket.
 */
#include "account/AccountUsage.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/SystemLocale.h"
#include "model/L10n.h"

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr double secondsPerMinute = 60;
constexpr int thousand = 1'000;
constexpr int tenThousand = 10'000;

QString thousandsText(double amount)
{
    // Rounds before it looks for ".0": 1,500 gives "1.5", and 2,000 gives "2.0" and then "2".
    const QString text = fixed(amount / thousand, 1);
    return text.endsWith(".0") ? text.chopped(2) : text;
}

} // namespace

double usageRatio(const QuotaBucket& bucket)
{
    // The test keeps an allowance of 0 from being divided by. Use beyond the allowance stays at 1:
    // 750 of 600 is not 1.25.
    return bucket.quota > 0 ? std::min(bucket.used / bucket.quota, 1.0) : 0;
}

QString minutesPairText(int decimals, double usedSeconds, double quotaSeconds)
{
    // 750 s of 36,000 s with one decimal gives "12.5 / 600"; the allowance is always in whole
    // minutes.
    return format("{} / {}", fixed(usedSeconds / secondsPerMinute, decimals),
                  fixed(quotaSeconds / secondsPerMinute, 0));
}

QString compactCountText(double amount)
{
    return amount >= thousand ? thousandsText(amount) + "k" : QString::number(clampedCast<qint64>(std::round(amount)));
}

QString resetText(Date resetAt)
{
    return format(L10n::text("{} 重置", "Resets {}"),
                  formatDate(resetAt, systemLocale(), DateStyle::medium, DateStyle::none));
}

ValueAndUnit characterCountText(qint64 characters)
{
    // Has to come first, or 12,345 characters would get the Chinese unit in English too. English
    // reads "12.3" with "k chars", Chinese "1.23" with "万字"; smaller counts fall through to the
    // plain number.
    if (L10n::isEnglish() && characters >= thousand)
        return {thousandsText(double(characters)), "k chars"};
    if (characters >= tenThousand)
        return {fixed(double(characters) / tenThousand, 2), "万字"};
    return {QString::number(characters), L10n::text("字", "chars")};
}

} // namespace tavelin
