// Reads a `std::variant` case by case.
#pragma once

#include <utility>
#include <variant>

namespace tavelin {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

/// Calls the handler that takes the variant's current case.
template <class Variant, class... Handlers>
decltype(auto) match(Variant&& variant, Handlers... handlers)
{
    return std::visit(Overloaded<Handlers...>{std::move(handlers)...}, std::forward<Variant>(variant));
}

template <class Case, class... Cases>
constexpr bool is(const std::variant<Cases...>& variant)
{
    return std::holds_alternative<Case>(variant);
}

} // namespace tavelin
