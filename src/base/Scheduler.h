// Time and deferred work. Everything that waits or reads the clock gets these injected, so tests never sleep.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"

#include <functional>
#include <utility>

namespace tavelin {

using Task = std::move_only_function<void()>;

/// Readable from any thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

/// Somewhere to run work. `post` may be called from any thread, keeps order, and never runs the task in the call.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void post(Task task) = 0;
};

/// Cancels a piece of pending work when it is destroyed, assigned over or told to.
class [[nodiscard]] Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(Task cancel)
        : m_cancel(std::move(cancel))
    {
    }
    Cancellable(Cancellable&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr))
    {
    }
    Cancellable& operator=(Cancellable&& other) noexcept
    {
        cancel();
        m_cancel = std::exchange(other.m_cancel, nullptr);
        return *this;
    }
    ~Cancellable() { cancel(); }

    /// Harmless when the work has already run.
    void cancel()
    {
        if (Task cancelWork = std::exchange(m_cancel, nullptr))
            cancelWork();
    }

    /// Lets the work go on without this handle; its closure should then be guarded by a `Lifetime`.
    void detach() { m_cancel = nullptr; }

private:
    Task m_cancel;
};

/// The main thread's clock, queue and timers. It outlives every object that it is handed to.
class Scheduler : public Clock, public Executor {
public:
    /// Main thread only.
    virtual Cancellable after(Seconds delay, Task task) = 0;
};

/// Runs `work` on the worker, then `completion` on `home` with its result. The work must not touch its caller,
/// which may be gone by then: capture values, and guard the completion.
template <class Work, class Completion>
void runInBackground(Executor& worker, Executor& home, Work work, Completion completion)
{
    worker.post([&home, work = std::move(work), completion = std::move(completion)]() mutable {
        home.post([result = work(), completion = std::move(completion)]() mutable { completion(std::move(result)); });
    });
}

} // namespace tavelin
