/*
 * Runs tasks one at a time, in the order posted, on a thread that is started by the first post.
 * The poster and the thread share the queue and the closing flag under one mutex. The destructor
 * sets the flag, wakes the thread and joins it, so it blocks until the tasks already queued have
 * run.
 */
#include "base/SerialQueue.h"

#include <pthread.h>

namespace tavelin {

SerialQueue::SerialQueue(std::string label)
    : m_label(std::move(label))
{
}

SerialQueue::~SerialQueue()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_closing = true;
    }
    m_wakeUp.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialQueue::post(Task task)
{
    const std::scoped_lock lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // No thread is started once closing has begun, since the destructor may already have looked
    // for one to join.
    if (!m_closing && !m_thread.joinable())
        m_thread = std::thread(&SerialQueue::run, this);
    m_wakeUp.notify_one();
}

void SerialQueue::run()
{
    // Thread names are short, and the end of a label is the part that tells queues apart.
    constexpr std::size_t longestName = 15;
    pthread_setname_np(pthread_self(), m_label.substr(m_label.size() - std::min(m_label.size(), longestName)).c_str());

    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wakeUp.wait(lock, [this] { return m_closing || !m_tasks.empty(); });
            // An empty queue after the wait means closing, so the thread ends only when everything
            // is drained.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Called with the mutex released, so a task may itself post to this queue without
        // deadlock.
        task();
    }
}

} // namespace tavelin
