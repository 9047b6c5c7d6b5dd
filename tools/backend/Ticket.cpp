#include "tools/backend/Ticket.h"

#include "tools/backend/ScreeningServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace tavelin::server {
namespace {

const char* const ticketName = "ticket";

Response tooLate()
{
    return refusal(408, "request_timeout", "The request did not arrive in time.");
}

} // namespace

Ticket::Ticket(QTcpSocket& socket, std::shared_ptr<Load> load)
    : QObject(&socket)
    , m_socket(socket)
    , m_load(std::move(load))
{
    setObjectName(ticketName);
    ++m_load->connections;
    wait(m_load->heads);
    connect(&socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

Ticket::~Ticket()
{
    release();
}

Ticket* Ticket::of(QTcpSocket& socket)
{
    return static_cast<Ticket*>(socket.findChild<QObject*>(ticketName, Qt::FindDirectChildrenOnly));
}

void Ticket::bodyBegins(bool isCounted)
{
    if (isCounted)
        m_bodyPlace = m_load->countedBodies.insert(m_load->countedBodies.end(), this);
    beginProgress();
}

void Ticket::bodyArrived()
{
    leaveBodies();
    leave();
}

void Ticket::streamBegins()
{
    m_client = clientOf(m_socket.peerAddress(), m_socket.peerPort());
    m_load->streams[*m_client] = this;
    // From now on, what it holds is what has arrived of a frame that is not whole yet.
    received(0);
    m_held = &m_load->unfinishedFrameBytes;
    beginProgress();
}

void Ticket::opened(QWebSocket& stream)
{
    // Each frame that arrives may be answered, a ping by the stream itself, and what the client leaves unread
    // would otherwise be held for as long as it goes on sending: checked as each frame of data arrives, and once
    // the stream has read what arrived.
    connect(&stream, &QWebSocket::textFrameReceived, this, [this] { passedOnStream(); });
    connect(&stream, &QWebSocket::binaryFrameReceived, this, [this] { passedOnStream(); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &Ticket::cutOffWhenUnread);
    // Connected after the stream's own reading, so that only what it has left of a frame not yet whole is counted.
    connect(&m_socket, &QTcpSocket::readyRead, this, &Ticket::holdUnfinishedFrame);
}

void Ticket::passed()
{
    if (m_queue == &m_load->inProgress)
        m_queue->splice(m_queue->end(), *m_queue, m_place);
    else if (m_queue == &m_load->silentSinceBegun)
        wait(m_load->inProgress);
}

void Ticket::refuse(const Response& objection)
{
    received(0);
    leaveBodies();
    wait(m_load->turnedAway);
    turnAway(m_socket, objection);
}

void Ticket::makeRoom()
{
    // A client that was turned away has been told why already, and a stream speaks HTTP no more.
    const bool isTold = m_queue == &m_load->turnedAway || m_client;
    release();
    if (!isTold)
        write(m_socket, tooLate());
    m_socket.flush();
    m_socket.abort();
}

void Ticket::passedOnStream()
{
    passed();
    cutOffWhenUnread();
}

void Ticket::cutOffWhenUnread()
{
    if (m_socket.bytesToWrite() > ScreeningServer::mostUnreadOfAStream)
        makeRoom();
}

void Ticket::holdUnfinishedFrame()
{
    if (m_released)
        return;
    received(m_socket.bytesAvailable());
    // This one may be gone once it has made room.
    const std::shared_ptr<Load> load = m_load;
    while (load->unfinishedFrameBytes > ScreeningServer::largestUnfinishedFramesInAll) {
        const auto most =
            std::ranges::max_element(load->streams, {}, [](const auto& stream) { return stream.second->body(); });
        if (most == load->streams.end() || most->second->body() == 0)
            break;
        Ticket* const giving = most->second;
        giving->makeRoom();
        if (giving == this)
            break;
    }
}

void Ticket::wait(std::list<Ticket*>& queue)
{
    if (m_released)
        return;
    leave();
    m_queue = &queue;
    m_place = queue.insert(queue.end(), this);
}

void Ticket::leave()
{
    if (m_queue)
        std::exchange(m_queue, nullptr)->erase(m_place);
}

void Ticket::leaveBodies()
{
    if (m_bodyPlace)
        m_load->countedBodies.erase(*std::exchange(m_bodyPlace, std::nullopt));
}

void Ticket::beginProgress()
{
    wait(m_load->silentSinceBegun);
    if (m_load->silentSinceBegun.size() + m_load->inProgress.size() > m_load->mostInProgress) {
        for (std::list<Ticket*>* waiting : {&m_load->silentSinceBegun, &m_load->inProgress}) {
            if (!waiting->empty() && waiting->front() != this) {
                waiting->front()->makeRoom();
                return;
            }
        }
    }
}

void Ticket::release()
{
    if (std::exchange(m_released, true))
        return;
    leave();
    leaveBodies();
    if (const auto stream = m_client ? m_load->streams.find(*m_client) : m_load->streams.end();
        stream != m_load->streams.end() && stream->second == this)
        m_load->streams.erase(stream);
    received(0);
    --m_load->connections;
}

quint64 clientOf(const QHostAddress& address, quint16 port)
{
    return quint64{address.toIPv4Address()} << 16 | port;
}

void turnAway(QTcpSocket& socket, const Response& objection)
{
    write(socket, objection);
    // What it still sends is dropped a little at a time, never held.
    socket.setReadBufferSize(ScreeningServer::largestHead);
    const auto drop = [&socket] {
        std::array<char, 16 << 10> dropped{};
        while (socket.read(dropped.data(), dropped.size()) > 0) {}
    };
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, drop);
    drop();
    QObject::connect(&socket, &QTcpSocket::disconnected, &socket, &QObject::deleteLater);
    QTimer::singleShot(10s, &socket, &QObject::deleteLater);
}

} // namespace tavelin::server
