/*
 * A thread with its own X connection picks out left and right presses and posts each to the home
 * executor, where the pointer's position is looked up and the listeners are told.
 */
#include "platform/linux/X11ClickMonitor.h"

#include <QCursor>
#include <QGuiApplication>

#include <X11/extensions/XInput2.h>

namespace tavelin {

namespace {

bool isLeftOrRightPress(const XEvent& event)
{
    if (event.type != GenericEvent || event.xcookie.evtype != XI_RawButtonPress || !event.xcookie.data)
        return false;
    const int button = static_cast<const XIRawEvent*>(event.xcookie.data)->detail;
    return button == Button1 || button == Button3;
}

} // namespace

X11ClickMonitor::X11ClickMonitor(Executor& home)
    : m_home(home)
{
}

Cancellable X11ClickMonitor::watch(Callback<QPoint> listener)
{
    if (!m_thread)
        start();
    return Cancellable(m_lifetime.guard([this, registration = m_listeners.add(std::move(listener))]() mutable {
        registration.cancel();
        if (m_listeners.empty()) {
            // The thread works on the connection, so it has to go first.
            m_thread.reset();
            m_connection.reset();
        }
    }));
}

void X11ClickMonitor::start()
{
    m_connection = X11Connection::open();
    // After a failure `m_thread` stays empty, so the next `watch` tries again.
    if (!m_connection || !m_connection->selectRawEvents({XI_RawButtonPress}))
        return;
    m_thread.emplace(*m_connection,
                     [&home = m_home, report = m_lifetime.guard([this] { reportClick(); })](XEvent& event) {
                         if (isLeftOrRightPress(event))
                             home.post(report);
                     });
    m_thread->start();
}

void X11ClickMonitor::reportClick()
{
    // This is where the pointer is now, perhaps a little past the press; over our own windows
    // nothing is reported.
    if (const QPoint position = QCursor::pos(); !QGuiApplication::topLevelAt(position))
        m_listeners.notifyAll(position);
}

} // namespace tavelin
