// Counts delivered dictations per local calendar day, and keeps the last month of them. Main thread only.
#pragma once

#include "base/JsonFields.h"
#include "base/Scheduler.h"
#include "platform/UserDefaults.h"

namespace tavelin {

struct DailyUsage {
    qint64 sessions = 0;
    double seconds = 0;
    qint64 characters = 0;

    qint64 charactersPerMinute() const;

    bool operator==(const DailyUsage&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DailyUsage;
        return json::Fields{json::field("sessions", &T::sessions), json::field("seconds", &T::seconds),
                            json::field("characters", &T::characters)};
    }
};

struct UsageSummary {
    int days = 0;
    qint64 sessions = 0;
    double seconds = 0;
    qint64 characters = 0;

    /// The time that typing the characters would have taken, less the time spent dictating.
    qint64 minutesSaved() const;
    qint64 charactersPerMinute() const;

    bool operator==(const UsageSummary&) const = default;
};

class UsageTracker {
public:
    UsageTracker(UserDefaults& defaults, const Clock& clock);

    void record(qint64 characters, double seconds);

    DailyUsage today() const;
    /// Over that many days, today included.
    UsageSummary summary(int days) const;
    /// Consecutive days with a dictation, up to the date. A day that has none yet does not break the streak.
    int currentStreak(Date date) const;

private:
    UserDefaults& m_defaults;
    const Clock& m_clock;
};

} // namespace tavelin
