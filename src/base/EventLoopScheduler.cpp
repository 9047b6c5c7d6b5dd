/*
 * Tasks for now go through the event queue; each delayed one gets a single-shot timer, deleted
 * once it has fired or been cancelled.
 */
#include "base/EventLoopScheduler.h"

#include <QPointer>
#include <QTimer>

namespace tavelin {

Date EventLoopScheduler::now() const
{
    return Date::fromUnixTime(std::chrono::system_clock::now().time_since_epoch());
}

void EventLoopScheduler::post(Task task)
{
    m_queue.post(std::move(task));
}

Cancellable EventLoopScheduler::after(Seconds delay, Task task)
{
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, task = std::make_shared<Task>(std::move(task))] {
        // Not before the task is over: it may turn the event loop, as a dialog does.
        const QPointer<QTimer> fired = timer;
        (*task)();
        if (fired)
            fired->deleteLater();
    });
    timer->start(wholeMilliseconds(delay));
    return Cancellable([timer = QPointer(timer)] {
        // The pointer is null once the timer is deleted. A single-shot timer is inactive from the
        // moment it fires, so cancelling from inside its own task changes nothing.
        if (timer && timer->isActive()) {
            timer->stop();
            timer->deleteLater();
        }
    });
}

} // namespace tavelin
