/*
 * Turns raw usage numbers into short texts, mostly split into a value and a unit so that the page
 * can style them apart. Quota figures also carry the filled share of their bar, and a quota not
 * yet known becomes dashes with an empty bar.
 */
#include "pages/HomeUsage.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/SystemLocale.h"
#include "model/L10n.h"

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr int secondsPerMinute = 60;
constexpr int minutesPerHour = 60;
constexpr int tokensPerCreditUnit = 1000;

QString wholeNumberText(double number)
{
    return QString::number(clampedCast<qint64>(std::round(number)));
}

QString minutesUnit()
{
    return L10n::text("分钟", "min");
}

QuotaMeter meter(const std::optional<QuotaBucket>& bucket, double amountPerUnit, const QString& unit)
{
    // The fraction stays at its default of 0.
    if (!bucket)
        return {quotaUsageText(std::nullopt, std::nullopt, unit)};
    // Limits the use to the quota, so neither text nor bar passes the end: 700 of 600 seconds
    // gives 10 / 10 minutes and a fraction of 1. A quota of 0 gives 0 and avoids the division.
    const double used = std::max(0.0, std::min(bucket->used, bucket->quota));
    return {quotaUsageText(used / amountPerUnit, bucket->quota / amountPerUnit, unit),
            bucket->quota > 0 ? used / bucket->quota : 0};
}

} // namespace

QString compactNumberText(double number)
{
    // Rounds first and tests afterwards, so 12.96 becomes 13 and not 13.0, while 12.34 becomes
    // 12.3.
    const double rounded = std::round(number * 10) / 10;
    return rounded == std::trunc(rounded) ? wholeNumberText(rounded) : fixed(rounded, 1);
}

ValueAndUnit dictationTimeParts(double seconds)
{
    return {wholeNumberText(seconds / secondsPerMinute), minutesUnit()};
}

ValueAndUnit characterCountParts(qint64 count)
{
    // Chinese counts in ten thousands and English in thousands: 12345 characters read 1.2 万字 or
    // 12.3 k chars.
    const int largeUnit = L10n::isEnglish() ? 1'000 : 10'000;
    if (count < largeUnit)
        return {QString::number(count), L10n::text("字", "chars")};
    return {compactNumberText(double(count) / largeUnit), L10n::text("万字", "k chars")};
}

ValueAndUnit minutesSavedParts(qint64 minutes)
{
    if (minutes < minutesPerHour)
        return {QString::number(minutes), minutesUnit()};
    // The unit is left out because the value holds its own: 125 minutes become 2h 05m.
    return {
        format("{}h {}m", minutes / minutesPerHour, QString::number(minutes % minutesPerHour).rightJustified(2, u'0'))};
}

ValueAndUnit paceParts(qint64 charactersPerMinute)
{
    return {QString::number(charactersPerMinute), L10n::text("字/分", "cpm")};
}

QuotaMeter speechMeter(const std::optional<QuotaStatus>& status)
{
    return meter(status ? std::optional(status->asr) : std::nullopt, secondsPerMinute, minutesUnit());
}

QuotaMeter aiMeter(const std::optional<QuotaStatus>& status)
{
    // The ai bucket is optional in itself, so even a known status can lead to the dashes.
    return meter(status ? status->ai : std::nullopt, tokensPerCreditUnit, "k Credits");
}

QString quotaUsageText(std::optional<double> used, std::optional<double> allowance, const QString& unit)
{
    if (!used || !allowance)
        return "— / — " + unit;
    return format("{} / {} {}", wholeNumberText(*used), wholeNumberText(*allowance), unit);
}

QString quotaResetText(std::optional<Date> resetAt)
{
    if (!resetAt)
        return L10n::text("每月重置", "Resets monthly");
    return format(L10n::text("{}重置", "Resets {}"),
                  formatDate(*resetAt, systemLocale(), DateStyle::medium, DateStyle::none));
}

} // namespace tavelin
