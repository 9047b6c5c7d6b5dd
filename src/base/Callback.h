// Closures that one object hands to another.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tavelin {

template <class... Arguments>
using Callback = std::function<void(Arguments...)>;

/// Calls the callback if it is set. Works on a copy, because a handler may replace it or destroy its holder.
template <class... Parameters, class... Arguments>
void notify(Callback<Parameters...> callback, Arguments&&... arguments)
{
    if (callback)
        callback(std::forward<Arguments>(arguments)...);
}

/// A member that ties closures to the life of its owner. Guarded closures must run on the owner's thread.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// A closure that does nothing once the owner is gone or `revoke` was called.
    template <class Function>
    auto guard(Function function) const
    {
        return [alive = std::weak_ptr(m_alive), function = std::move(function)](auto&&... arguments) mutable {
            if (!alive.expired())
                function(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    /// Disarms every closure guarded so far, such as the completions of a request that was superseded.
    void revoke() { m_alive = std::make_shared<bool>(); }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>();
};

} // namespace tavelin
