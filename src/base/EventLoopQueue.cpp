/*
 * Each post queues one task and one event under the same lock, and each event takes the oldest
 * task.
 */
#include "base/EventLoopQueue.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavelin {

void EventLoopQueue::post(Task task)
{
    const std::scoped_lock lock(m_mutex);
    m_tasks.push_back(std::move(task));
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void EventLoopQueue::customEvent(QEvent*)
{
    std::unique_lock lock(m_mutex);
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    // Released first, because the task may itself call post, which takes this lock.
    lock.unlock();
    task();
}

} // namespace tavelin
