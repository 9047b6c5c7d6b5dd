/*
 * Keeps one counter record per local day in a map stored under a single defaults key. Recording
 * reads the whole map, changes today's entry, drops old days and writes the map back. The queries
 * read the stored map afresh and pick days by key, so the tracker itself holds no counters.
 */
#include "model/UsageTracker.h"

#include "base/Numbers.h"
#include "model/store/StoredValue.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tavelin {
namespace {

constexpr double secondsPerMinute = 60;
constexpr double typedCharactersPerMinute = 40;
constexpr int daysKeptBeforeToday = 30;

/// By day key; the keys sort in date order.
using Days = std::map<QString, DailyUsage>;

StoredValue<Days> storedDays(UserDefaults& defaults)
{
    return {defaults, "orvel.usage.daily"};
}

// ISO dates such as 2024-03-09 are zero-padded, so comparing the strings compares the dates. The
// day changes at local midnight.
QString dayKey(Date date, int daysEarlier = 0)
{
    return date.localDateTime().date().addDays(-daysEarlier).toString(Qt::ISODate);
}

DailyUsage usageOn(const Days& days, const QString& key)
{
    const auto found = days.find(key);
    return found == days.end() ? DailyUsage{} : found->second;
}

/// The stored counters may be anything, so their sum is held within the type's range.
qint64 sumOf(qint64 a, qint64 b)
{
    // Adding in floating point avoids signed overflow, which would be undefined for two huge
    // counters.
    return clampedCast<qint64>(static_cast<double>(a) + static_cast<double>(b));
}

qint64 perMinute(qint64 characters, double seconds)
{
    if (seconds <= 0)
        return 0;
    // 300 characters in 90 seconds are 300 / 1.5 = 200 per minute.
    return clampedCast<qint64>(std::round(static_cast<double>(characters) / (seconds / secondsPerMinute)));
}

} // namespace

qint64 DailyUsage::charactersPerMinute() const
{
    return perMinute(characters, seconds);
}

qint64 UsageSummary::charactersPerMinute() const
{
    return perMinute(characters, seconds);
}

qint64 UsageSummary::minutesSaved() const
{
    // 400 characters take 10 minutes to type, or 600 seconds; with 120 seconds dictated, 8 minutes
    // are saved. Dictation slower than typing gives 0, not a negative number.
    const double typingSeconds = static_cast<double>(characters) / typedCharactersPerMinute * secondsPerMinute;
    return clampedCast<qint64>(std::max(0.0, std::round((typingSeconds - seconds) / secondsPerMinute)));
}

UsageTracker::UsageTracker(UserDefaults& defaults, const Clock& clock)
    : m_defaults(defaults)
    , m_clock(clock)
{
}

void UsageTracker::record(qint64 characters, double seconds)
{
    const Date now = m_clock.now();
    StoredValue<Days> stored = storedDays(m_defaults);
    Days days = stored.get();
    // The first dictation of a day creates its entry here, with zero counters.
    DailyUsage& usage = days[dayKey(now)];
    usage.sessions = sumOf(usage.sessions, 1);
    usage.characters = sumOf(usage.characters, std::max<qint64>(characters, 0));
    // One NaN or infinity would spoil the day's total for good, so such a duration adds nothing,
    // though the session still counts.
    usage.seconds += std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // On 31 March the bound is 1 March: that day stays and all earlier ones go.
    days.erase(days.begin(), days.lower_bound(dayKey(now, daysKeptBeforeToday)));
    stored.save(std::move(days));
}

DailyUsage UsageTracker::today() const
{
    return usageOn(storedDays(m_defaults).get(), dayKey(m_clock.now()));
}

UsageSummary UsageTracker::summary(int days) const
{
    const StoredValue<Days> stored = storedDays(m_defaults);
    // Today is one of the days, so 7 days on 10 March begin on 4 March.
    const QString firstKey = dayKey(m_clock.now(), days - 1);
    UsageSummary sum{.days = days};
    for (const auto& [key, usage] : stored.get()) {
        if (key >= firstKey) {
            sum.sessions = sumOf(sum.sessions, usage.sessions);
            sum.seconds += usage.seconds;
            sum.characters = sumOf(sum.characters, usage.characters);
        }
    }
    return sum;
}

int UsageTracker::currentStreak(Date date) const
{
    const Days days = storedDays(m_defaults).get();
    const auto wasUsed = [&](int daysEarlier) { return usageOn(days, dayKey(date, daysEarlier)).sessions > 0; };
    // Without a dictation on the date itself, counting starts the day before. A day missing from
    // the map reads as zero sessions, which ends the loop.
    const int start = wasUsed(0) ? 0 : 1;
    int streak = 0;
    while (wasUsed(start + streak))
        ++streak;
    return streak;
}

} // namespace tavelin
