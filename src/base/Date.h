// Instants and durations, and their written forms.
#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tavelin {

using namespace std::chrono_literals;

using Seconds = std::chrono::duration<double>;

/// A wall-clock instant, counted from 2001-01-01 00:00:00 UTC as stored records count it.
struct Date {
    Seconds sinceReference{};

    static constexpr Seconds unixTimeOfReference{978'307'200};

    static constexpr Date fromUnixTime(Seconds time) { return {time - unixTimeOfReference}; }
    constexpr Seconds unixTime() const { return sinceReference + unixTimeOfReference; }

    static Date fromDateTime(const QDateTime& dateTime);
    QDateTime localDateTime() const;

    friend constexpr Date operator+(Date date, Seconds span) { return {date.sinceReference + span}; }
    friend constexpr Date operator-(Date date, Seconds span) { return {date.sinceReference - span}; }
    friend constexpr Seconds operator-(Date a, Date b) { return a.sinceReference - b.sinceReference; }
    friend constexpr auto operator<=>(Date, Date) = default;
};

/// Whole milliseconds, truncated, never below 0.
int wholeMilliseconds(Seconds span);

/// An internet date-time: full date, "T", full time with optional fraction, and a zone.
std::optional<Date> parseIso8601(const QString& text);

enum class TimePrecision { seconds, milliseconds };
QString formatIso8601(Date date, TimePrecision precision = TimePrecision::seconds);

/// The following write local time, for an ICU locale name such as "zh_CN".
enum class DateStyle { none, brief, medium, full };
QString formatDate(Date date, const char* locale, DateStyle dateStyle, DateStyle timeStyle);
QString formatDate(Date date, const char* locale, const QString& icuPattern);

} // namespace tavelin
