/*
 * Walks the pattern once from left to right, copying text and values into a fresh result, and
 * prints real numbers through std::to_chars, which ignores the C locale.
 */
#include "base/Format.h"

#include <charconv>

namespace tavelin {

QString detail::fillPlaceholders(const QString& pattern, std::span<const QString> values)
{
    constexpr QStringView placeholder = u"{}";
    QString result;
    QStringView rest = pattern;
    for (const QString& value : values) {
        const qsizetype position = rest.indexOf(placeholder);
        // Surplus values are dropped here; with too few values, the leftover "{}" stay in the
        // result.
        if (position < 0)
            break;
        result.append(rest.first(position)).append(value);
        rest = rest.sliced(position + placeholder.size());
    }
    return result.append(rest);
}

QString fixed(double number, int decimals)
{
    std::array<char, 400> digits{}; // The largest double has 309 digits before the point.
    const auto written = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed, decimals);
    return QString::fromLatin1(digits.data(), written.ptr - digits.data());
}

} // namespace tavelin
