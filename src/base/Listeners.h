// Several callbacks for one event, each registered for as long as its handle is kept.
#pragma once

#include "base/Scheduler.h"

#include <map>
#include <memory>

namespace tavelin {

template <class... Arguments>
class Listeners {
public:
    /// The handle may outlive this list.
    Cancellable add(Callback<Arguments...> listener)
    {
        m_all->emplace(++m_lastKey, std::move(listener));
        return Cancellable([all = std::weak_ptr(m_all), key = m_lastKey] {
            if (const auto alive = all.lock())
                alive->erase(key);
        });
    }

    bool empty() const { return m_all->empty(); }

    /// A listener may add and remove listeners; one that is removed before its turn is not called.
    void notifyAll(const Arguments&... arguments) const
    {
        const auto all = m_all;
        for (const auto& [key, listener] : Table(*all)) {
            if (all->contains(key))
                listener(arguments...);
        }
    }

private:
    using Table = std::map<long, Callback<Arguments...>>;

    std::shared_ptr<Table> m_all = std::make_shared<Table>();
    long m_lastKey = 0;
};

} // namespace tavelin
