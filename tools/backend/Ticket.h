// One connection's place among those of a listener, and what it holds of the load they share.
#pragma once

#include "base/Date.h"
#include "tools/backend/Exchange.h"
#include "tools/backend/Load.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>

#include <chrono>
#include <memory>
#include <optional>

class QHostAddress;
class QTcpSocket;

namespace tavelin::server {

/// Counts a connection, its place among those that may make room for another, and what it has received of its body,
/// for as long as it is open, or until it makes room.
class Ticket final : public QObject {
public:
    Ticket(QTcpSocket& socket, std::shared_ptr<Load> load);
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() override;

    static Ticket* of(QTcpSocket& socket);

    QTcpSocket& socket() const { return m_socket; }

    void headArrived() { leave(); }
    /// Takes a place among the streams and bodies in progress, and, when the body counts towards the bodies in all,
    /// the last place among those.
    void bodyBegins(bool isCounted);
    void bodyArrived();
    void streamBegins();
    /// The stream that has been opened on this connection, whose whole messages keep its place. What is sent to its
    /// client passes only while the stream answers: within `silence` of the client's last whole message.
    void opened(QWebSocket& stream, Seconds silence);
    /// Something has arrived: the stream or body in progress goes to the end of those that may make room, and a body to
    /// the end of the bodies.
    void passed();
    /// Whether its client has sent what the system holds for it and the loop has not read yet: a client that the loop
    /// is behind with is not silent.
    bool hasWaiting() const;

    /// What it has received of its body, or, for a stream, of a frame that is not whole yet.
    qint64 body() const { return m_body; }
    void received(qint64 body) { *m_held += body - std::exchange(m_body, body); }

    void refuse(const Response& objection);
    /// Gives up the connection's place at once: its file is closed with it.
    void makeRoom();

    /// The stream or body in progress that has passed nothing for longest, but for the one spared; one whose client
    /// has sent something that the loop has not read yet is looked past.
    static Ticket* silentLongest(Load& load, const Ticket* spared = nullptr);
    /// Cuts off each stream on which nothing has passed either way for `silence`, but one whose client has sent
    /// something that the loop has not read yet. One sweep for them all, rather than a timer each: every timer that
    /// runs is one more that each timer started or stopped passes by, and thousands of streams would make every
    /// deadline of the listener slow.
    static void closeSilentStreams(Load& load, Seconds silence);

private:
    /// A frame of data: only the last frame of a message passes it, and what the frames before it hold, with the
    /// stream itself, counts towards the frames not yet whole.
    void frameArrived(qint64 bytes, bool isLastFrame);
    void cutOffWhenUnread();
    /// Past the bound of them all, the stream that holds the most gives way: this one, perhaps.
    void holdUnfinishedFrame();
    /// Takes the last place among these, and leaves any other.
    void wait(std::list<Ticket*>& queue);
    void leave();
    void leaveBodies();
    /// Past their bound, the one that has passed nothing for longest makes room; this one, just come, never does.
    void beginProgress();
    void release();

    QTcpSocket& m_socket;
    std::shared_ptr<Load> m_load;
    std::list<Ticket*>* m_queue = nullptr;
    std::list<Ticket*>::iterator m_place;
    std::optional<std::list<Ticket*>::iterator> m_bodyPlace;
    qint64 m_body = 0;
    /// What a stream holds of a message whose last frame has not arrived, and in how many frames.
    qint64 m_messageBytes = 0;
    int m_messageFrames = 0;
    /// What the received bytes count towards.
    qint64* m_held = &m_load->bodyBytes;
    QPointer<QWebSocket> m_stream;
    /// A stream's client, while its place is kept.
    std::optional<quint64> m_client;
    /// When something last passed on the stream either way, and when its client last sent a whole message.
    std::chrono::steady_clock::time_point m_streamPassed;
    std::optional<std::chrono::steady_clock::time_point> m_lastMessage;
    bool m_released = false;
};

/// Names a connection to this listener among those open.
quint64 clientOf(const QHostAddress& address, quint16 port);

/// Closing at once would reset a client that is still sending, before it has read why.
void turnAway(QTcpSocket& socket, const Response& objection);

} // namespace tavelin::server
