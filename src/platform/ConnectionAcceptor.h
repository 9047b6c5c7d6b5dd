// Takes the connections of a listening socket by hand. A server's own accepting either spins or closes the listener
// for good when the system has no file for a connection; this one pauses, and listens again once files come free.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <vector>

namespace tavelin {

class ConnectionAcceptor final : public QObject {
public:
    /// Each connection comes to `admit` as a descriptor that is non-blocking and closed on exec; `admit` owns it.
    /// The listener stays its owner's, and is not closed here; it is watched through a duplicate of its own, so that a
    /// notifier that its owner keeps on it, even one that is paused, never meets this one: Qt's own event loop keeps
    /// one notifier of a kind for each descriptor, and the owner's would take this one's place.
    ConnectionAcceptor(qintptr listener, std::function<void(int descriptor)> admit, QObject* parent);
    ~ConnectionAcceptor() override;
    ConnectionAcceptor(const ConnectionAcceptor&) = delete;
    ConnectionAcceptor& operator=(const ConnectionAcceptor&) = delete;

private:
    void acceptWaiting();
    void takeReserve();
    void letReserveGo();

    int m_listener;
    QSocketNotifier m_waiting;
    std::function<void(int)> m_admit;
    std::vector<int> m_reserve;
};

} // namespace tavelin
