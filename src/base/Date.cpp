/*
 * Converts instants to and from Qt date-times and ISO 8601 text, and writes them as localized text
 * through ICU. Every instant on its way out passes through unixMilliseconds, so all written forms
 * share its rounding and its limits. Spans go through wholeMilliseconds instead, which truncates.
 */
#include "base/Date.h"

#include "base/Icu.h"
#include "base/Numbers.h"
#include "base/Regex.h"

#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <map>
#include <memory>

namespace tavelin {
namespace {

/// Within the years 1 to 9999, which every calendar library can write.
qint64 unixMilliseconds(Date date)
{
    constexpr qint64 earliest = -62'135'596'800'000;
    constexpr qint64 latest = 253'402'300'799'999;
    // Rounds because a double can fall just short of a whole millisecond: 1.9999 ms becomes 2,
    // where truncation would give 1.
    return std::clamp(clampedCast<qint64>(std::round(date.unixTime().count() * 1000)), earliest, latest);
}

icu::DateFormat::EStyle icuStyle(DateStyle style)
{
    switch (style) {
    case DateStyle::none: return icu::DateFormat::kNone;
    case DateStyle::brief: return icu::DateFormat::kShort;
    // The names differ from ICU's here: full asks for its long style, not for the still longer
    // kFull.
    case DateStyle::medium: return icu::DateFormat::kMedium;
    case DateStyle::full: return icu::DateFormat::kLong;
    }
    return icu::DateFormat::kNone;
}

/// Formatters take milliseconds to build and lists use one per row, so each thread keeps those it has used.
template <class Make>
QString formatWith(const QString& key, Date date, Make make)
{
    // The map exists once per thread and once per type of make, so the two formatDate overloads
    // never share entries. Within one of them, the key must hold everything that make depends on,
    // or a formatter for another locale or style would be reused.
    thread_local std::map<QString, std::unique_ptr<icu::DateFormat>> formatters;
    std::unique_ptr<icu::DateFormat>& formatter = formatters[key];
    if (!formatter)
        formatter.reset(make());
    icu::UnicodeString written;
    return fromIcu(formatter->format(static_cast<UDate>(unixMilliseconds(date)), written));
}

} // namespace

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return fromUnixTime(std::chrono::milliseconds(dateTime.toMSecsSinceEpoch()));
}

QDateTime Date::localDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(unixMilliseconds(*this));
}

int wholeMilliseconds(Seconds span)
{
    // Dates carry rounding errors of about 0.1 µs, which must not turn 200 ms into 199.
    constexpr double tolerance = 0.001;
    // For example, 199.9999 ms gives 200, 199.9 ms still gives 199, and a negative span gives 0.
    return std::max(0, clampedCast(span.count() * 1000 + tolerance));
}

std::optional<Date> parseIso8601(const QString& text)
{
    // Qt's own parser also takes looser forms, such as a time without a zone, so the shape is
    // checked first. The \z refuses a trailing newline, which $ would let through.
    static const Regex form(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)\z)");
    if (!form.isFoundIn(text))
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern checks only digits, so a month 13 gets this far and is refused here.
    if (!parsed.isValid())
        return std::nullopt;
    return Date::fromDateTime(parsed);
}

QString formatIso8601(Date date, TimePrecision precision)
{
    // UTC makes the text end in "Z". With seconds precision the fraction is cut off, not rounded.
    return QDateTime::fromMSecsSinceEpoch(unixMilliseconds(date), Qt::UTC)
        .toString(precision == TimePrecision::seconds ? Qt::ISODate : Qt::ISODateWithMs);
}

QString formatDate(Date date, const char* locale, DateStyle dateStyle, DateStyle timeStyle)
{
    // Styles number 0 to 3, so each fills one digit: a medium date with a brief time in "zh_CN"
    // gives "zh_CN21".
    const QString key = locale + QString::number(static_cast<int>(dateStyle) * 10 + static_cast<int>(timeStyle));
    return formatWith(key, date, [&] {
        return icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icu::Locale(locale));
    });
}

QString formatDate(Date date, const char* locale, const QString& icuPattern)
{
    return formatWith(locale + icuPattern, date, [&] {
        UErrorCode status = U_ZERO_ERROR;
        return new icu::SimpleDateFormat(icuView(icuPattern), icu::Locale(locale), status);
    });
}

} // namespace tavelin
