// Runs tasks from any thread on the Qt event loop of the thread that creates it.
#pragma once

#include "base/Scheduler.h"

#include <QObject>

#include <deque>
#include <mutex>

namespace tavelin {

/// The tasks change threads under a lock of its own, because ThreadSanitizer cannot see the ones inside Qt.
class EventLoopQueue final : public Executor, private QObject {
public:
    void post(Task task) override;

private:
    void customEvent(QEvent*) override;

    std::mutex m_mutex;
    std::deque<Task> m_tasks; // One for each event on its way.
};

} // namespace tavelin
