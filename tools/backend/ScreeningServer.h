// The loopback listener: which connections are let in, and which requests go on to be served.
#pragma once

#include "base/Date.h"
#include "tools/backend/Exchange.h"

#include <QTcpServer>

#include <functional>

class QTimer;

namespace tavelin::server {

/// How long a client may stay silent while it sends the head of a request, and then its body; the second also bounds
/// how long it may leave the answer unread. A stream is closed when nothing has passed on it either way for as long as
/// its own client waits before it gives up.
struct Deadlines {
    Seconds head = 5s;
    Seconds body = 5s;
    Seconds stream = 30s;

    bool operator==(const Deadlines&) const = default;
};

/// Passes a connection on once the head of its request is known to be sound, and bounds what clients can hold: the
/// connections open at once, the time they may stay silent, and the bodies being received in all.
class ScreeningServer final : public QTcpServer {
public:
    static constexpr qint64 largestBody = qint64{32} << 20;
    /// What the bodies being received may add up to, two of the largest; past it, a request is asked to come again
    /// later. Receiving one takes about two and a half times its size.
    static constexpr qint64 largestBodiesInAll = 2 * largestBody;

    /// Past the connection limit a new connection is closed at once.
    ScreeningServer(Deadlines deadlines, int connectionLimit);
    ~ScreeningServer() override;
    ScreeningServer(const ScreeningServer&) = delete;
    ScreeningServer& operator=(const ScreeningServer&) = delete;

    bool listenOnLoopback(quint16 port);
    /// Hands on a screened connection, and keeps the server from accepting any for itself.
    QTcpSocket* nextPendingConnection() override;

    /// Stops the deadline of the body once the whole request is in.
    static void received(QTcpSocket& socket);
    /// Writes the answer and closes the connection once it is read; a client that reads nothing of it for as long as
    /// the body's deadline is cut off.
    static void answer(QTcpSocket& socket, const Response& response);

    struct Load {
        int connections = 0;
        qint64 bodyBytes = 0;
    };

private:
    class Ticket;

    void admit(int descriptor);
    void screen(QTcpSocket& socket, Ticket& ticket);

    Deadlines m_deadlines;
    int m_connectionLimit;
    std::shared_ptr<Load> m_load = std::make_shared<Load>();
};

/// Started at once, and owned by the connection; whatever counts as activity on it restarts the timer.
QTimer* silenceDeadline(QObject& connection, Seconds silence, const std::function<void()>& expire);

/// The whole answer, for a connection that closes after it.
void write(QTcpSocket& socket, const Response& response);

} // namespace tavelin::server
