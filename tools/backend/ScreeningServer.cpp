#include "tools/backend/ScreeningServer.h"

#include "base/Format.h"
#include "base/Regex.h"
#include "platform/ConnectionAcceptor.h"
#include "tools/backend/Ticket.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <unistd.h>

namespace tavelin::server {
namespace {

/// Connections that the system keeps waiting while a burst of them is let in, rather than make them try again.
constexpr int waitingConnections = 1024;
/// Places that streams and bodies in progress never take, for heads and the requests being answered: as many as
/// connections are let in at one turn, so that a head is read before as many newer ones have come to cut it off. A
/// quarter of the places where there are fewer.
constexpr int placesKeptForHeads = 64;
/// How often the streams are looked at for silence, in parts of their deadline: a stream is closed within a thirtieth
/// of its deadline past it.
constexpr int streamSweepsPerDeadline = 30;
const char* const deadlineName = "deadline";
const char* const wholeBodyDeadlineName = "whole body";

/// The length of the body that a sound head announces.
Checked<qint64> screened(const QString& head)
{
    static const Regex wellFormed(R"(\A[A-Z]+ /[!-~]* HTTP/1\.[01](\r\n[\w-]+:[^\r\n]*)*\z)");
    static const Regex chunked(R"(\ntransfer-encoding:)", Regex::Case::insensitive);
    static const Regex length(R"(\ncontent-length:([^\r]*))", Regex::Case::insensitive);
    // A web page can reach loopback under a name of its own that resolves here.
    static const Regex localHost(R"(\nhost: *(127\.0\.0\.1|localhost)(:\d+)?(\r|\z))", Regex::Case::insensitive);

    if (!wellFormed.isFoundIn(head) || !localHost.isFoundIn(head))
        return std::unexpected(badRequest("Malformed request."));
    if (chunked.isFoundIn(head))
        return std::unexpected(refusal(411, "length_required", "A request must state its length."));
    qint64 body = 0;
    for (const RegexMatch& stated : length.matches(head)) {
        bool isNumber = false;
        const qint64 bytes = stated.groups[1].toLongLong(&isNumber);
        if (!isNumber || bytes < 0)
            return std::unexpected(badRequest("Malformed length."));
        if (bytes > ScreeningServer::largestBody)
            return std::unexpected(tooLarge());
        body = std::max(body, bytes);
    }
    return body;
}

/// Whether a body takes room from the bodies in all. One no larger than a head is bounded with its connection, so
/// that sign-in and refresh pass while large bodies take all the room.
bool isCounted(qint64 body)
{
    return body > ScreeningServer::largestHead;
}

/// A sound head as the services see a request, without its body.
Request requestOf(const QString& head)
{
    const QStringList lines = head.split("\r\n");
    const QStringList start = lines.front().split(' ');
    const QUrl target(start[1]);
    Request request{.method = start[0].toLatin1(), .path = target.path(), .query = QUrlQuery(target)};
    for (const QString& line : lines.sliced(1)) {
        const qsizetype colon = line.indexOf(':');
        request.headers[line.first(colon).toLower().toLatin1()] = line.sliced(colon + 1).trimmed().toLatin1();
    }
    return request;
}

/// Runs out that long from now, whatever the client sends meanwhile.
QTimer* arm(QTcpSocket& socket, Seconds time, const std::function<void()>& expire, const char* name = deadlineName)
{
    QTimer* timer = startDeadline(socket, time, expire);
    timer->setObjectName(name);
    return timer;
}

/// Runs out when the client has sent nothing for that long.
void armSilence(QTcpSocket& socket, Seconds silence, const std::function<void()>& expire)
{
    QObject::connect(&socket, &QTcpSocket::readyRead, arm(socket, silence, expire), qOverload<>(&QTimer::start));
}

void disarm(QTcpSocket& socket, const char* name = deadlineName)
{
    delete socket.findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

QTimer* startDeadline(QObject& connection, Seconds time, const std::function<void()>& expire)
{
    auto* timer = new QTimer(&connection);
    timer->setSingleShot(true);
    timer->setInterval(std::chrono::ceil<std::chrono::milliseconds>(time));
    QObject::connect(timer, &QTimer::timeout, &connection, expire);
    timer->start();
    return timer;
}

void write(QTcpSocket& socket, const Response& response)
{
    socket.write(format("HTTP/1.1 {} \r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n",
                        response.status, QString::fromLatin1(response.contentType), response.body.size())
                     .toLatin1());
    socket.write(response.body);
}

ScreeningServer::ScreeningServer(Deadlines deadlines, int connectionLimit, HeadCheck admitsBody)
    : m_deadlines(deadlines)
    , m_connectionLimit(connectionLimit)
    , m_admitsBody(std::move(admitsBody))
{
    m_load->mostInProgress =
        static_cast<std::size_t>(std::max(1, connectionLimit - std::min(placesKeptForHeads, connectionLimit / 4)));
    m_streamSweep = new QTimer(this);
    m_streamSweep->setInterval(
        std::max(std::chrono::milliseconds(10),
                 std::chrono::ceil<std::chrono::milliseconds>(m_deadlines.stream / streamSweepsPerDeadline)));
    connect(m_streamSweep, &QTimer::timeout, this, [this] { Ticket::closeSilentStreams(*m_load, m_deadlines.stream); });
    m_streamSweep->start();
}

ScreeningServer::~ScreeningServer() = default;

bool ScreeningServer::listenOnLoopback(quint16 port)
{
    setListenBacklogSize(waitingConnections);
    if (!listen(QHostAddress::LocalHost, port))
        return false;
    // The server's own accepting would spin when the system has no file for a connection; this one waits instead.
    pauseAccepting();
    new ConnectionAcceptor(
        socketDescriptor(), [this](int descriptor) { admit(descriptor); }, this);
    return true;
}

QTcpSocket* ScreeningServer::nextPendingConnection()
{
    QTcpSocket* socket = QTcpServer::nextPendingConnection();
    // Taking one makes the server accept for itself again, and what it accepts would pass by every bound here.
    pauseAccepting();
    return socket;
}

void ScreeningServer::received(QTcpSocket& socket)
{
    // Kept, stopped, for the answer: the server may take its time over it, but the client may not over reading it.
    if (auto* deadline = socket.findChild<QTimer*>(deadlineName, Qt::FindDirectChildrenOnly))
        deadline->stop();
    // The server's parser would take whatever follows for another request, and that one would pass unscreened. What
    // the system then holds for the connection is bounded by its own buffer.
    QObject::disconnect(&socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket.setReadBufferSize(1);
}

void ScreeningServer::upgraded(QTcpSocket& socket)
{
    disarm(socket);
    if (Ticket* ticket = Ticket::of(socket))
        ticket->streamBegins();
    // Room for the largest frame and the head before it, and no more: a client that sends faster than its frames are
    // read and answered is held back by the system, rather than have all it sends held here.
    socket.setReadBufferSize(largestMessage + largestHead);
}

void ScreeningServer::opened(QWebSocket& stream)
{
    // The stream names neither its socket nor its connection, and the server takes every handler off the socket as it
    // hands it over: the client's address and port tell which connection it is.
    if (const auto ticket = m_load->streams.find(clientOf(stream.peerAddress(), stream.peerPort()));
        ticket != m_load->streams.end())
        ticket->second->opened(stream, m_deadlines.stream);
    else
        // Its connection has given up its place already, and with it the stream's deadline.
        stream.abort();
}

void ScreeningServer::answer(QTcpSocket& socket, const Response& response)
{
    // A client that sent more than its request would be reset as the connection closes, and lose the answer unread.
    if (socket.bytesAvailable() > 0) {
        disarm(socket);
        if (Ticket* ticket = Ticket::of(socket))
            ticket->refuse(response);
        else
            turnAway(socket, response);
        return;
    }
    write(socket, response);
    // An answer that the client leaves unread would otherwise be held, with its connection, for as long as it likes.
    if (auto* deadline = socket.findChild<QTimer*>(deadlineName, Qt::FindDirectChildrenOnly)) {
        QObject::connect(&socket, &QTcpSocket::bytesWritten, deadline, qOverload<>(&QTimer::start));
        deadline->start();
    }
    socket.disconnectFromHost();
}

void ScreeningServer::admit(int descriptor)
{
    // Clients that trickle their heads, hold streams or bodies, or are turned away and hold on, and come again when
    // they are cut off, would otherwise keep every place taken.
    if (m_load->connections >= m_connectionLimit)
        makeRoom();
    if (m_load->connections >= m_connectionLimit) {
        ::close(descriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    // No sound head is larger, and whatever arrives with it is bounded with it.
    socket->setReadBufferSize(largestHead);
    auto* ticket = new Ticket(*socket, m_load);
    connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, ticket] { screen(*socket, *ticket); });
    // For the whole head, not for each silence: a head that gains a byte now and then would otherwise last for hours.
    arm(*socket, m_deadlines.head, [ticket] { ticket->makeRoom(); });
}

void ScreeningServer::makeRoom()
{
    for (std::list<Ticket*>* waiting : {&m_load->turnedAway, &m_load->heads}) {
        while (!waiting->empty()) {
            Ticket* first = waiting->front();
            // A head that has arrived by now, though it has not been read yet, is screened rather than cut: among a
            // crowd that connects again at once, a request would otherwise be cut off before its turn to be read.
            if (waiting == &m_load->heads && first->socket().waitForReadyRead(0))
                continue;
            first->makeRoom();
            return;
        }
    }
    if (Ticket* silent = Ticket::silentLongest(*m_load))
        silent->makeRoom();
}

void ScreeningServer::screen(QTcpSocket& socket, Ticket& ticket)
{
    const QByteArray arrived = socket.peek(largestHead);
    const qsizetype headLength = arrived.indexOf("\r\n\r\n");
    if (headLength < 0 && arrived.size() < largestHead)
        return;
    stopReading(socket);
    disarm(socket);
    ticket.headArrived();
    const QString head = QString::fromLatin1(arrived.first(std::max<qsizetype>(headLength, 0)));
    Checked<qint64> body = headLength < 0
        ? std::unexpected(refusal(431, "headers_too_large", "The request's headers are too large."))
        : screened(head);
    if (body && *body > 0 && m_admitsBody) {
        if (const Checked<void> admitted = m_admitsBody(requestOf(head), *body); !admitted)
            body = std::unexpected(admitted.error());
    }
    if (!body) {
        ticket.refuse(body.error());
        return;
    }
    const qint64 headBytes = headLength + 4;
    const qint64 requestLength = headBytes + *body;
    // The system holds the rest back: nothing past the request is read until it has been answered.
    socket.setReadBufferSize(requestLength);
    armSilence(socket, m_deadlines.body, [&socket] { socket.abort(); });
    arm(
        socket, m_deadlines.body + Seconds(static_cast<double>(*body) / slowestBodyRate), [&socket] { socket.abort(); },
        wholeBodyDeadlineName);
    connect(&socket, &QTcpSocket::readyRead, this, [this, &socket, &ticket, headBytes, requestLength] {
        ticket.passed();
        receive(socket, ticket, headBytes, requestLength);
    });
    if (socket.bytesAvailable() < requestLength)
        ticket.bodyBegins(isCounted(*body));
    receive(socket, ticket, headBytes, requestLength);
}

void ScreeningServer::receive(QTcpSocket& socket, Ticket& ticket, qint64 headBytes, qint64 requestLength)
{
    const qint64 arrived = socket.bytesAvailable();
    if (isCounted(requestLength - headBytes)) {
        ticket.received(arrived - headBytes);
        // Whichever read crosses the bound, the other body that has passed nothing for longest gives way, so that one
        // that keeps coming keeps its place, and the newest is never refused for those that stall. As no body is larger
        // than half the room, this one always fits once the others have given way.
        const auto& bodies = m_load->countedBodies;
        while (m_load->bodyBytes > largestBodiesInAll) {
            const auto silent = std::ranges::find_if(
                bodies, [&ticket](const Ticket* body) { return body != &ticket && body->body() > 0; });
            if (silent == bodies.end())
                break;
            refuseBody(**silent);
        }
    }
    if (arrived < requestLength)
        return;
    stopReading(socket);
    disarm(socket, wholeBodyDeadlineName);
    ticket.bodyArrived();
    addPendingConnection(&socket);
    QMetaObject::invokeMethod(&socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
}

void ScreeningServer::refuseBody(Ticket& ticket)
{
    QTcpSocket& socket = ticket.socket();
    stopReading(socket);
    disarm(socket, wholeBodyDeadlineName);
    disarm(socket);
    ticket.refuse(tooMuch());
}

void ScreeningServer::stopReading(QTcpSocket& socket)
{
    disconnect(&socket, &QTcpSocket::readyRead, this, nullptr);
}

} // namespace tavelin::server
