// A worker thread that runs its tasks one after the other. It starts with its first task and sleeps when idle.
#pragma once

#include "base/Scheduler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tavelin {

class SerialQueue final : public Executor {
public:
    explicit SerialQueue(std::string label);
    /// Finishes the tasks already posted, so declare a queue after whatever its tasks use.
    ~SerialQueue() override;

    void post(Task task) override;

private:
    void run();

    std::string m_label;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    std::deque<Task> m_tasks;
    bool m_closing = false;
    std::thread m_thread;
};

} // namespace tavelin
