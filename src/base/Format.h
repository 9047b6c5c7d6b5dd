// Builds texts from a pattern and values, independent of the C locale.
#pragma once

#include <QString>

#include <array>
#include <concepts>
#include <span>

namespace tavelin {

namespace detail {

QString fillPlaceholders(const QString& pattern, std::span<const QString> values);

inline QString formatValue(QString text)
{
    return text;
}

template <std::integral T>
QString formatValue(T number)
{
    if constexpr (std::same_as<T, bool>)
        return number ? "true" : "false";
    else
        return QString::number(number);
}

} // namespace detail

/// Replaces each "{}" with the next value, in one pass, so a value is never read as a pattern.
/// Values are texts, integers or flags; write real numbers with `fixed`.
template <class... Values>
QString format(const QString& pattern, const Values&... values)
{
    return detail::fillPlaceholders(pattern, std::array<QString, sizeof...(Values)>{detail::formatValue(values)...});
}

/// The number with exactly that many decimals, rounded as printf rounds.
QString fixed(double number, int decimals);

} // namespace tavelin
