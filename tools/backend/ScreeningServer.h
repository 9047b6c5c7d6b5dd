// The loopback listener: which connections are let in, and which requests go on to be served.
#pragma once

#include "base/Date.h"
#include "tools/backend/Exchange.h"
#include "tools/backend/Load.h"

#include <QTcpServer>

#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

namespace tavelin::server {

class Ticket;

/// How long a client has to send the whole head of a request, and how long it may stay silent while it sends the body;
/// the second also bounds how long it may leave the answer unread. A stream is closed when nothing has passed on it
/// either way for as long as its own client waits before it gives up. A request that has arrived whole is answered
/// within `served`, twice as long as the program waits for any answer, however long its work takes.
struct Deadlines {
    Seconds head = 5s;
    Seconds body = 5s;
    Seconds stream = 30s;
    Seconds served = 120s;

    bool operator==(const Deadlines&) const = default;
};

/// Refuses a request from its head alone, before its body of this length is read; the request has no body yet.
using HeadCheck = std::function<Checked<void>(const Request&, qint64 bodyLength)>;

/// Passes a connection on once the whole of its request has arrived and its head is known to be sound, and bounds
/// what clients can hold: the connections open at once, the time they may take, and the bodies being received in all.
class ScreeningServer final : public QTcpServer {
public:
    /// No sound head is larger.
    static constexpr qint64 largestHead = qint64{32} << 10;
    static constexpr qint64 largestBody = qint64{32} << 20;
    /// What the bodies received and not yet answered may add up to, two of the largest; past it, a request is asked
    /// to come again later: the body still being received that has passed nothing for longest, so that one that keeps
    /// coming keeps its place, and clients that stall cannot keep the room from a newcomer. Receiving one takes about
    /// two and a half times its size. A body no larger than a head is bounded with its connection, as a head is, and
    /// never waits for the room that large ones take.
    static constexpr qint64 largestBodiesInAll = 2 * largestBody;
    /// A body has the body deadline and then a second for each of these bytes. The longest recording that the
    /// program sends, nine minutes as WAV, may take 13 s, less than the program itself waits for it; on loopback it
    /// takes a fraction of a second. A client that sends most of the largest body at once and trickles the rest keeps
    /// its room for 21 s at the most.
    static constexpr qint64 slowestBodyRate = qint64{2} << 20;
    /// The largest message of a stream, and so its largest frame.
    static constexpr qint64 largestMessage = qint64{1} << 20;
    /// The frames that a message of a stream may take before its last; past them, the stream is cut off. The
    /// program sends each message as one frame, and a client that splits the largest message into frames of 16 KiB
    /// still fits.
    static constexpr int mostFramesOfAMessage = 64;
    /// What a stream's client may leave unread of what was sent to it, past what the system holds; past it, the
    /// stream is cut off. A stream's answers are short events, which its client reads as they come, and each of them
    /// waiting here takes many times its length.
    static constexpr qint64 mostUnreadOfAStream = qint64{16} << 10;
    /// What the streams may hold in all of frames and messages that they have not finished receiving, sixteen of the
    /// largest messages; past it, the stream that holds the most is cut off. A stream of the program's sends short
    /// messages of one frame, each of which is read as soon as it has arrived, and so holds a small part of this at
    /// the most and never the most of all.
    static constexpr qint64 largestUnfinishedFramesInAll = 16 * largestMessage;

    /// Past the connection limit, the connection that was turned away longest ago makes room for a new one, else the
    /// one that has waited longest on its head, else the stream or body in progress that has passed nothing for
    /// longest; when there is none, the new one is closed at once. Streams and bodies in progress leave a few places
    /// free, so that the heads of other requests always find room; past that, the one of them that has passed nothing
    /// for longest makes room. A request that has arrived whole is never cut while it is served. A
    /// request with a body must pass `admitsBody`.
    ScreeningServer(Deadlines deadlines, int connectionLimit, HeadCheck admitsBody);
    ~ScreeningServer() override;
    ScreeningServer(const ScreeningServer&) = delete;
    ScreeningServer& operator=(const ScreeningServer&) = delete;

    bool listenOnLoopback(quint16 port);
    /// Hands on a screened connection, and keeps the server from accepting any for itself.
    QTcpSocket* nextPendingConnection() override;

    /// Stops the deadline of the body once the request has been taken in, and reads nothing more from the connection,
    /// so that nothing that follows the request escapes the screening.
    static void received(QTcpSocket& socket);
    /// Stops the deadline once the request to open a stream has been taken in; the stream reads from then on.
    static void upgraded(QTcpSocket& socket);
    /// The stream opened on a connection that was upgraded keeps its place among the streams and bodies in progress
    /// by the whole messages that its client sends, and is cut off once its client leaves too much of it unread, or
    /// sends a message of too many frames, or nothing passes on it either way for the stream deadline.
    void opened(QWebSocket& stream);
    /// Writes the answer and closes the connection once it is read; a client that reads nothing of it for as long as
    /// the body's deadline is cut off.
    static void answer(QTcpSocket& socket, const Response& response);

private:
    void admit(int descriptor);
    void makeRoom();
    void screen(QTcpSocket& socket, Ticket& ticket);
    /// Counts what has arrived of the body, and passes the connection on once the whole request is in.
    void receive(QTcpSocket& socket, Ticket& ticket, qint64 headBytes, qint64 requestLength);
    void refuseBody(Ticket& ticket);
    void stopReading(QTcpSocket& socket);

    Deadlines m_deadlines;
    int m_connectionLimit;
    HeadCheck m_admitsBody;
    std::shared_ptr<Load> m_load = std::make_shared<Load>();
    QTimer* m_streamSweep = nullptr;
};

/// Started at once, and owned by the connection; the caller says what restarts it.
QTimer* startDeadline(QObject& connection, Seconds time, const std::function<void()>& expire);

/// The whole answer, for a connection that closes after it.
void write(QTcpSocket& socket, const Response& response);

} // namespace tavelin::server
