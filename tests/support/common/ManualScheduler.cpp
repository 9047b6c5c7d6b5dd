/*
 * Keeps timers in a map sorted by due time and runs them from advance, while posted tasks go to an
 * event loop queue that settle empties.
 */
#include "support/common/ManualScheduler.h"

#include "support/common/Testing.h"

namespace tavelin::test {

void ManualScheduler::post(Task task)
{
    m_queue.post(std::move(task));
}

Cancellable ManualScheduler::after(Seconds delay, Task task)
{
    // The counter keeps timers due at the same moment apart and in the order they were made.
    const Timers::key_type key{now() + delay, ++m_timersMade};
    m_timers->emplace(key, std::move(task));
    // Cancelling after the timer has run, or after the scheduler is gone, finds nothing and does
    // nothing.
    return Cancellable([timers = std::weak_ptr(m_timers), key] {
        if (const auto alive = timers.lock())
            alive->extract(key);
    });
}

void ManualScheduler::advance(Seconds span)
{
    constexpr Seconds roundingError = 1us;
    const Date end = now() + span;
    // Tasks already posted run first, so timers they set count from the time before the move.
    settle();
    while (!m_timers->empty() && m_timers->begin()->first.first <= end + roundingError) {
        // Taken out before it runs, so the task may freely add or cancel timers.
        auto timer = m_timers->extract(m_timers->begin());
        // A timer within the rounding error may be due just after end; both uses of max keep the
        // clock from stepping back.
        m_now = std::max(now(), timer.key().first);
        timer.mapped()();
        settle();
    }
    m_now = std::max(now(), end);
}

} // namespace tavelin::test
