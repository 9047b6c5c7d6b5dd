// A scroll view for a list of any length: only the elements near the visible part have a view.
#pragma once

#include "uikit/View.h"

#include <map>
#include <optional>
#include <type_traits>

namespace tavelin {

struct LazyListOptions {
    /// Stands in for an element that has not been on screen yet.
    double estimatedHeight = 0;
    /// Of equal width, filled row by row.
    int columns = 1;
    double columnSpacing = 0;
    /// The scroll bar stands this far out in the margin, where it covers nothing of the elements.
    double barOutset = 0;
    /// What the list is about, such as a search text. Whenever that changes, the list returns to its top.
    Prop<QString> subject;
};

namespace detail {

/// What an element of the new list was in the old one.
struct LazyListPast {
    std::optional<std::size_t> index;
    bool isUnchanged = false;
};

using LazyListBuilder = std::function<View(std::size_t index)>;

struct LazyListHandle {
    View view;
    Callback<const std::vector<LazyListPast>&, LazyListBuilder> setElements;
};

LazyListHandle makeLazyList(const LazyListOptions& options);

} // namespace detail

/// Takes the room it is offered, and follows the vector that `read()` gives, as `ForEach` does. Unless the list is at
/// its very top, what the user is looking at stays in place while elements come and go above it.
template <class Read, class Identify, class Build>
View LazyList(const LazyListOptions& options, Read read, Identify identify, Build build)
{
    using Elements = std::remove_cvref_t<std::invoke_result_t<Read&>>;
    using Identity = std::remove_cvref_t<std::invoke_result_t<Identify&, typename Elements::const_reference>>;
    const detail::LazyListHandle list = detail::makeLazyList(options);
    observe(list.view.owner(),
            [read, identify, build, set = list.setElements, shown = std::make_shared<const Elements>()]() mutable {
                const auto before = std::exchange(shown, std::make_shared<const Elements>(read()));
                std::map<Identity, std::size_t> indexBefore;
                for (std::size_t index = 0; index < before->size(); ++index)
                    indexBefore.try_emplace(std::invoke(identify, (*before)[index]), index);

                std::vector<detail::LazyListPast> pasts;
                for (const auto& element : *shown) {
                    pasts.emplace_back();
                    if (const auto old = indexBefore.extract(std::invoke(identify, element)))
                        pasts.back() = {old.mapped(), (*before)[old.mapped()] == element};
                }
                untracked([&] { set(pasts, [build, shown](std::size_t index) { return build((*shown)[index]); }); });
            });
    return list.view;
}

} // namespace tavelin
