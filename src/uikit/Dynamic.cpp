/*
 * Keeps a group filled with what a builder returns, built again either when something it read
 * changes or only when a flag flips.
 */
#include "uikit/Dynamic.h"

namespace tavelin {

View Dynamic(ViewBuilder build)
{
    View group;
    observe(group.owner(), [build = std::move(build), node = group.node().get()] {
        const View built = build();
        // Placing the children is untracked, so only what the builder read can cause another
        // build.
        untracked([&] { setGroupChildren(*node, {built}); });
    });
    return group;
}

View If(Prop<bool> condition, ViewBuilder then, ViewBuilder otherwise)
{
    return Keyed(std::move(condition), [then = std::move(then), otherwise = std::move(otherwise)](bool holds) {
        const ViewBuilder& build = holds ? then : otherwise;
        // A missing builder leaves the part empty.
        return build ? build() : View();
    });
}

} // namespace tavelin
