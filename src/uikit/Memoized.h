// A value that is costly to work out, such as a filtered list, and that several views follow.
#pragma once

#include "uikit/Prop.h"

#include <memory>
#include <type_traits>

namespace tavelin {

/// Runs `compute` now, and once more after each change of what it read, for as long as a copy of the result lives.
template <class Compute>
auto memoized(Compute compute)
{
    using Value = std::invoke_result_t<Compute&>;
    struct Memo : QObject {
        Observed<Value> value;
    };
    const auto memo = std::make_shared<Memo>();
    observe(memo.get(), [compute = std::move(compute), &value = memo->value] { value.set(compute()); });
    return Prop<Value>([memo] { return memo->value(); });
}

} // namespace tavelin
