#include "platform/linux/X11Thread.h"

#include <QDeadlineTimer>

#include <array>

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tavelin {

X11Thread::X11Thread(X11Connection& connection, Callback<XEvent&> handler)
    : m_connection(connection)
    , m_handler(std::move(handler))
    , m_wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

X11Thread::~X11Thread()
{
    if (m_thread.joinable()) {
        post([this] { m_closing = true; });
        m_thread.join();
    }
    close(m_wakeUp);
}

void X11Thread::post(Task task)
{
    const std::scoped_lock lock(m_mutex);
    m_tasks.push_back(std::move(task));
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    eventfd_write(m_wakeUp, 1);
}

void X11Thread::catchUp()
{
    XSync(m_connection.display(), False);
    handlePendingEvents();
}

bool X11Thread::waitFor(Seconds limit, const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(wholeMilliseconds(limit));
    for (handlePendingEvents(); !condition(); handlePendingEvents()) {
        if (deadline.hasExpired())
            return false;
        pollfd server{XConnectionNumber(m_connection.display()), POLLIN, 0};
        poll(&server, 1, hasQueuedEvents() ? 0 : static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

void X11Thread::run()
{
    while (!m_closing) {
        handlePendingEvents();
        if (Task task = nextTask()) {
            task();
            continue;
        }
        std::array sources{pollfd{XConnectionNumber(m_connection.display()), POLLIN, 0}, pollfd{m_wakeUp, POLLIN, 0}};
        poll(sources.data(), sources.size(), hasQueuedEvents() ? 0 : -1);
        eventfd_t count = 0;
        eventfd_read(m_wakeUp, &count);
    }
}

// Only those that have come by now: another program that keeps asking, as fast as they are answered, would otherwise
// keep every task waiting for as long as it went on.
void X11Thread::handlePendingEvents()
{
    Display* display = m_connection.display();
    for (int count = XPending(display); count > 0; --count) {
        XEvent event;
        XNextEvent(display, &event);
        const bool hasData = XGetEventData(display, &event.xcookie);
        m_handler(event);
        if (hasData)
            XFreeEventData(display, &event.xcookie);
        XFlush(display);
    }
}

// Flushing, and the round trips of a handler, may read events into the queue, where `poll` would not see them.
bool X11Thread::hasQueuedEvents() const
{
    return XEventsQueued(m_connection.display(), QueuedAlready) > 0;
}

Task X11Thread::nextTask()
{
    const std::scoped_lock lock(m_mutex);
    if (m_tasks.empty())
        return nullptr;
    Task task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return task;
}

} // namespace tavelin
