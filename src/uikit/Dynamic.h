// Parts of a view whose structure follows observed values. Each is a group: its views count as children of the
// row or column around it, and while it has none it takes no spacing.
//
// The closures inside a part may run once more before the part is rebuilt, so they must not rely on its condition:
// hand them the value (`Keyed`, `ForEach`) instead of letting them unwrap it again.
#pragma once

#include "uikit/Stacks.h"

#include <map>
#include <optional>
#include <ranges>

namespace tavelin {

/// Builds again whenever something that `build` itself read has changed. For small parts without focus or scroll.
View Dynamic(ViewBuilder build);

/// Builds again only when the flag flips.
View If(Prop<bool> condition, ViewBuilder then, ViewBuilder otherwise = nullptr);

/// Calls `build(key)` again only when `read()` gives a different key.
template <class Read, class Build>
View Keyed(Read read, Build build)
{
    using Key = std::remove_cvref_t<std::invoke_result_t<Read&>>;
    View group;
    observe(group.owner(), [read, build, node = group.node().get(), last = std::optional<Key>()]() mutable {
        Key key = read();
        if (last && *last == key)
            return;
        last.emplace(std::move(key));
        untracked([&] {
            setGroupChildren(*node, {}); // The old views disappear before the new ones are made.
            setGroupChildren(*node, {build(*last)});
        });
    });
    return group;
}

/// One `build(element)` for each element of the list that `read()` gives. An element keeps its view for as long
/// as the list holds an equal one with the same `identify(element)`.
template <class Read, class Identify, class Build>
View ForEach(Read read, Identify identify, Build build)
{
    using Element = std::ranges::range_value_t<std::invoke_result_t<Read&>>;
    using Identity = std::remove_cvref_t<std::invoke_result_t<Identify&, const Element&>>;
    using Built = std::map<Identity, std::pair<Element, View>>;
    View group;
    observe(group.owner(), [read, identify, build, node = group.node().get(), built = Built()]() mutable {
        const auto elements = read();
        untracked([&] {
            Built before = std::exchange(built, {});
            Views views;
            for (const Element& element : elements) {
                const Identity identity = std::invoke(identify, element);
                const auto old = before.extract(identity);
                views.push_back(old && old.mapped().first == element ? old.mapped().second : View(build(element)));
                built.try_emplace(identity, element, views.back());
            }
            setGroupChildren(*node, views);
        });
    });
    return group;
}

} // namespace tavelin
