// A scheduler whose time moves only when the test says so.
#pragma once

#include "base/EventLoopQueue.h"
#include "base/Scheduler.h"

#include <atomic>
#include <map>
#include <memory>

namespace tavelin::test {

/// Posted tasks go through the Qt event loop, so `settle` and `waitUntil` run them; timers wait for `advance`.
class ManualScheduler final : public Scheduler {
public:
    /// 2025-06-15 12:00:00 UTC.
    static constexpr Date start = Date::fromUnixTime(1'749'988'800s);

    Date now() const override { return m_now; }
    void post(Task task) override;
    Cancellable after(Seconds delay, Task task) override;

    /// Moves the clock, running each timer at its own moment and whatever that posts before the next.
    void advance(Seconds span);
    std::size_t pendingTimers() const { return m_timers->size(); }

private:
    using Timers = std::map<std::pair<Date, int>, Task>;

    std::atomic<Date> m_now = start;
    int m_timersMade = 0;
    std::shared_ptr<Timers> m_timers = std::make_shared<Timers>();
    EventLoopQueue m_queue;
};

} // namespace tavelin::test
