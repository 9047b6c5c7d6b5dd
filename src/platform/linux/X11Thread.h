// A thread that serves one connection: it handles the connection's events and runs the tasks posted to it. Whoever
// holds a keyboard grab or a clipboard has others waiting for it, so this must not depend on the main thread.
#pragma once

#include "base/Scheduler.h"
#include "platform/linux/X11Connection.h"

#include <deque>
#include <mutex>
#include <thread>

union _XEvent;

namespace tavelin {

class X11Thread final : public Executor {
public:
    /// Starts with the first task; from then on the connection is this thread's alone.
    X11Thread(X11Connection& connection, Callback<_XEvent&> handler);
    /// Finishes the tasks already posted, so declare it after whatever they and the handler use.
    ~X11Thread() override;

    void start()
    {
        post([] {});
    }
    void post(Task task) override;

    /// For tasks: handles every event that the requests made so far have caused.
    void catchUp();
    /// For tasks: handles events until the condition holds. False when the limit is over first.
    bool waitFor(Seconds limit, const std::function<bool()>& condition);

private:
    void run();
    void handlePendingEvents();
    bool hasQueuedEvents() const;
    Task nextTask();

    X11Connection& m_connection;
    Callback<_XEvent&> m_handler;
    int m_wakeUp;
    std::mutex m_mutex;
    std::deque<Task> m_tasks;
    bool m_closing = false;
    std::thread m_thread;
};

} // namespace tavelin
