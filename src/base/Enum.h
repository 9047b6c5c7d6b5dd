// Names for enumerations. An enumeration opts in by listing its names, in declaration order, beside itself:
//
//     enum class Plan { free, pro };
//     constexpr auto rawValues(Plan) { return std::array{"free", "pro"}; }
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <type_traits>

namespace tavelin {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    rawValues(E{});
};

template <NamedEnum E>
constexpr auto allCases()
{
    std::array<E, rawValues(E{}).size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = static_cast<E>(index);
    return cases;
}

template <NamedEnum E>
QString rawValue(E value)
{
    return rawValues(value).at(static_cast<std::size_t>(value));
}

template <NamedEnum E>
std::optional<E> fromRawValue(const QString& name)
{
    for (const E value : allCases<E>()) {
        if (rawValue(value) == name)
            return value;
    }
    return std::nullopt;
}

} // namespace tavelin
