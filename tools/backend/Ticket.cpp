#include "tools/backend/Ticket.h"

#include "tools/backend/ScreeningServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <ranges>
#include <sys/ioctl.h>
#include <vector>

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
    m_streamPassed = std::chrono::steady_clock::now();
    beginProgress();
}

void Ticket::opened(QWebSocket& stream, Seconds silence)
{
    m_stream = &stream;
    // A ping passes nothing, and neither does the pong that answers it, nor a frame of a message that never ends, or a
    // client could hold the stream with those alone.
    connect(&stream, &QWebSocket::bytesWritten, this, [this, silence] {
        const auto now = std::chrono::steady_clock::now();
        if (m_lastMessage && now - *m_lastMessage < silence)
            m_streamPassed = now;
    });
    // Each frame that arrives may be answered, a ping by the stream itself, and what the client leaves unread
    // would otherwise be held for as long as it goes on sending: checked as each frame of data arrives, and once
    // the stream has read what arrived.
    connect(&stream, &QWebSocket::textFrameReceived, this, [this](const QString& frame, bool isLastFrame) {
        // As the stream gathers it.
        frameArrived(frame.size() * qint64{sizeof(QChar)}, isLastFrame);
    });
    connect(&stream, &QWebSocket::binaryFrameReceived, this,
            [this](const QByteArray& frame, bool isLastFrame) { frameArrived(frame.size(), isLastFrame); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &Ticket::cutOffWhenUnread);
    // Connected after the stream's own reading, so that only what it has left of a frame not yet whole is counted.
    connect(&m_socket, &QTcpSocket::readyRead, this, &Ticket::holdUnfinishedFrame);
}

void Ticket::passed()
{
    if (m_bodyPlace)
        m_load->countedBodies.splice(m_load->countedBodies.end(), m_load->countedBodies, *m_bodyPlace);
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

bool Ticket::hasWaiting() const
{
    int waiting = 0;
    return ::ioctl(static_cast<int>(m_socket.socketDescriptor()), FIONREAD, &waiting) == 0 && waiting > 0;
}

void Ticket::frameArrived(qint64 bytes, bool isLastFrame)
{
    if (isLastFrame) {
        m_streamPassed = std::chrono::steady_clock::now();
        m_lastMessage = m_streamPassed;
        m_messageBytes = 0;
        m_messageFrames = 0;
        passed();
    } else {
        m_messageBytes += bytes;
        // Each frame, however empty, costs the loop a turn: a message of endless frames would keep it busy.
        if (++m_messageFrames > ScreeningServer::mostFramesOfAMessage) {
            makeRoom();
            return;
        }
    }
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
    received(m_socket.bytesAvailable() + m_messageBytes);
    // This one may be gone once it has made room.
    const std::shared_ptr<Load> load = m_load;
    while (load->unfinishedFrameBytes > ScreeningServer::largestUnfinishedFramesInAll) {
        // Of those that hold as much, another than this one: what this one holds is given back only once the loop has
        // served every socket that is ready now.
        const auto most = std::ranges::max_element(load->streams, {}, [this](const auto& stream) {
            return std::pair(stream.second->body(), stream.second != this);
        });
        if (most == load->streams.end() || most->second->body() == 0)
            break;
        Ticket* const giving = most->second;
        const QPointer<QWebSocket> stream = giving->m_stream;
        giving->makeRoom();
        if (giving == this)
            break;
        // Its stream holds what it has gathered of a message, and a stream is deleted only once the loop has served
        // every socket that is ready now: among many that each bring a MiB at once, all of them.
        delete stream.data();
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
        if (Ticket* silent = silentLongest(*m_load, this))
            silent->makeRoom();
    }
}

Ticket* Ticket::silentLongest(Load& load, const Ticket* spared)
{
    // Each that has sent something meanwhile goes to the end, and so is looked at once at the most.
    for (std::size_t looked = load.silentSinceBegun.size() + load.inProgress.size(); looked > 0; --looked) {
        Ticket* first = nullptr;
        for (const std::list<Ticket*>* waiting : {&load.silentSinceBegun, &load.inProgress}) {
            if (!waiting->empty() && waiting->front() != spared) {
                first = waiting->front();
                break;
            }
        }
        if (!first || !first->hasWaiting())
            return first;
        first->passed();
    }
    return nullptr;
}

void Ticket::closeSilentStreams(Load& load, Seconds silence)
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<Ticket*> silent;
    for (Ticket* stream : load.streams | std::views::values) {
        if (now - stream->m_streamPassed >= silence && !stream->hasWaiting())
            silent.push_back(stream);
    }
    // Each leaves the streams as it makes room.
    for (Ticket* stream : silent)
        stream->makeRoom();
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
