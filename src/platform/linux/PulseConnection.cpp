/*
 * Keeps a PulseAudio context alive on a threaded main loop. One timer on that loop calls
 * `connect`, the context's state changes then report success or loss, and a loss sets the timer
 * again with a longer delay. A failed context stays in place until the next attempt replaces it,
 * but `context()` already hides it.
 */
#include "platform/linux/PulseConnection.h"

#include "base/Date.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <future>
#include <mutex>

namespace tavelin {
namespace {

constexpr std::chrono::microseconds shortestRetryDelay = 50ms;
constexpr std::chrono::microseconds longestRetryDelay = 2s;
constexpr auto operationDeadline = 2s;

} // namespace

PulseConnection::PulseConnection(Callback<pa_context*> onConnected, Callback<> onLost)
    : m_onConnected(std::move(onConnected))
    , m_onLost(std::move(onLost))
    , m_loop(pa_threaded_mainloop_new())
    , m_retryDelay(shortestRetryDelay)
{
    if (!m_loop)
        throw std::bad_alloc();
    // The loop's thread is not running yet, so the timer can be set without the lock.
    connectAfter(0us);
    pa_threaded_mainloop_start(m_loop);
}

PulseConnection::~PulseConnection()
{
    // Stopping waits for the loop's thread to end, so the lock must not be held here. Afterwards
    // no callback can run, and the context can be dropped without locking.
    pa_threaded_mainloop_stop(m_loop);
    dropContext();
    pa_threaded_mainloop_free(m_loop);
}

void PulseConnection::lock()
{
    pa_threaded_mainloop_lock(m_loop);
}

void PulseConnection::unlock()
{
    pa_threaded_mainloop_unlock(m_loop);
}

pa_context* PulseConnection::context() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY ? m_context : nullptr;
}

void PulseConnection::perform(const std::function<pa_operation*(pa_context*)>& begin)
{
    std::promise<void> ended;
    const std::future<void> end = ended.get_future();
    // The lock is held from beginning the operation until its state callback is set, so the
    // operation cannot end unnoticed in between.
    std::unique_lock guard(*this);
    pa_operation* operation = context() ? begin(context()) : nullptr;
    if (!operation)
        return;
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* promise) { static_cast<std::promise<void>*>(promise)->set_value(); },
        &ended);

    // The loop needs the lock to handle the answer. As the lock is recursive, a caller already
    // holding it would still keep the loop out, and the wait would last the full deadline.
    guard.unlock();
    end.wait_for(operationDeadline);
    guard.lock();

    // Cancelling under the lock keeps a late answer from writing to `ended` or to the caller's
    // variables after this method has returned.
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

void PulseConnection::connectAfter(std::chrono::microseconds delay)
{
    timeval due{};
    pa_timeval_add(pa_gettimeofday(&due), static_cast<pa_usec_t>(delay.count()));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    // The timer is made once; restarting it also works after it has fired.
    if (m_connectTimer) {
        api->time_restart(m_connectTimer, &due);
        return;
    }
    m_connectTimer = api->time_new(
        api, &due,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            static_cast<PulseConnection*>(self)->connect();
        },
        this);
}

void PulseConnection::connect()
{
    dropContext();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tavelin");
    // The desktop starts the server; spawning one from here would block this thread, and with it the lock.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        handleLoss();
        return;
    }
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->handleStateChange(); }, this);
}

void PulseConnection::handleStateChange()
{
    const pa_context_state_t state = pa_context_get_state(m_context);
    if (state == PA_CONTEXT_READY) {
        m_retryDelay = shortestRetryDelay;
        m_onConnected(m_context);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // The stages between connecting and ready count as good and need no action.
        handleLoss();
    }
}

void PulseConnection::handleLoss()
{
    m_onLost();
    connectAfter(m_retryDelay);
    // Repeated failures wait 50, 100, 200, 400, 800 and 1600 ms, then 2 s each time, until a ready
    // connection resets the delay.
    m_retryDelay = std::min(2 * m_retryDelay, longestRetryDelay);
}

void PulseConnection::dropContext()
{
    if (pa_context* old = std::exchange(m_context, nullptr)) {
        // Disconnecting changes the state. With the callback still set, that would reach
        // `handleStateChange` while `m_context` is already null.
        pa_context_set_state_callback(old, nullptr, nullptr);
        pa_context_disconnect(old);
        pa_context_unref(old);
    }
}

void detachOperation(pa_operation* operation)
{
    // This gives up only the caller's reference; the operation goes on and its own callback still
    // runs.
    if (operation)
        pa_operation_unref(operation);
}

} // namespace tavelin
