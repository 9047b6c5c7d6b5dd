// The connection to PulseAudio (or to PipeWire in its place) and the thread that serves it. It connects in the
// background, and again whenever the server has gone away.
#pragma once

#include "base/Callback.h"

#include <chrono>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace tavelin {

/// Every use of the context or of its streams needs the lock; the connection's thread holds it during callbacks.
class PulseConnection {
public:
    /// Both run on the connection's thread; the second also after each attempt that failed.
    PulseConnection(Callback<pa_context*> onConnected, Callback<> onLost);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    void lock();
    void unlock();

    /// Null while not connected.
    pa_context* context() const;

    /// Takes the lock, begins an operation and waits for its end, with a deadline. Its callback never runs afterwards.
    void perform(const std::function<pa_operation*(pa_context*)>& begin);

private:
    void connectAfter(std::chrono::microseconds delay);
    void connect();
    void handleStateChange();
    void handleLoss();
    void dropContext();

    Callback<pa_context*> m_onConnected;
    Callback<> m_onLost;
    pa_threaded_mainloop* m_loop;
    pa_context* m_context = nullptr;
    pa_time_event* m_connectTimer = nullptr;
    std::chrono::microseconds m_retryDelay;
};

/// Lets an operation, which is null when it could not begin, run to its end unwatched.
void detachOperation(pa_operation* operation);

} // namespace tavelin
