// The real scheduler: the system clock, and the Qt event loop of the thread that creates it.
#pragma once

#include "base/EventLoopQueue.h"
#include "base/Scheduler.h"

#include <QObject>

namespace tavelin {

class EventLoopScheduler final : public Scheduler {
public:
    Date now() const override;
    void post(Task task) override;
    Cancellable after(Seconds delay, Task task) override;

private:
    QObject m_context; // Owns the timers.
    EventLoopQueue m_queue;
};

} // namespace tavelin
