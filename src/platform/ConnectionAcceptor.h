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
    /// The listener stays its owner's, and is not closed here.
    ConnectionAcceptor(qintptr listener, std::function<void(int descriptor)> admit, QObject* parent);
    ~ConnectionAcceptor() override;
    ConnectionAcceptor(const ConnectionAcceptor&) = delete;
    ConnectionAcceptor& operator=(const ConnectionAcceptor&) = delete;

private:
    void acceptWaiting();
    void takeReserve();
    void letReserveGo();

    QSocketNotifier m_waiting;
    std::function<void(int)> m_admit;
    std::vector<int> m_reserve;
};

} // namespace tavelin
