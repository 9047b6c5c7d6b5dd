#include "tools/backend/ScreeningServer.h"

#include "base/Format.h"
#include "base/Regex.h"
#include "platform/ConnectionAcceptor.h"

#include <QTcpSocket>
#include <QTimer>
#include <unistd.h>

namespace tavelin::server {
namespace {

constexpr qint64 largestHead = qint64{32} << 10;
/// Connections that the system keeps waiting while a burst of them is let in, rather than make them try again.
constexpr int waitingConnections = 1024;
const char* const deadlineName = "deadline";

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
            return std::unexpected(refusal(413, "payload_too_large", "The request is too large."));
        body = std::max(body, bytes);
    }
    return body;
}

} // namespace

/// Counts a connection, and the body that it was allowed to send, for as long as it is open.
class ScreeningServer::Ticket final : public QObject {
public:
    Ticket(QTcpSocket& socket, std::shared_ptr<ScreeningServer::Load> load)
        : QObject(&socket)
        , m_load(std::move(load))
    {
        ++m_load->connections;
        connect(&socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    ~Ticket() override
    {
        --m_load->connections;
        m_load->bodyBytes -= m_body;
    }

    void reserve(qint64 body)
    {
        m_body = body;
        m_load->bodyBytes += body;
    }

private:
    std::shared_ptr<ScreeningServer::Load> m_load;
    qint64 m_body = 0;
};

namespace {

/// Runs out when the client has sent nothing for that long.
void arm(QTcpSocket& socket, Seconds silence, const std::function<void()>& expire)
{
    QTimer* timer = silenceDeadline(socket, silence, expire);
    timer->setObjectName(deadlineName);
    QObject::connect(&socket, &QTcpSocket::readyRead, timer, qOverload<>(&QTimer::start));
}

void disarm(QTcpSocket& socket)
{
    delete socket.findChild<QTimer*>(deadlineName, Qt::FindDirectChildrenOnly);
}

/// Closing at once would reset a client that is still sending, before it has read why.
void turnAway(QTcpSocket& socket, const Response& objection)
{
    write(socket, objection);
    // What it still sends is dropped a little at a time, never held.
    socket.setReadBufferSize(largestHead);
    const auto drop = [&socket] {
        std::array<char, 16 << 10> dropped{};
        while (socket.read(dropped.data(), dropped.size()) > 0) {}
    };
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, drop);
    drop();
    QObject::connect(&socket, &QTcpSocket::disconnected, &socket, &QObject::deleteLater);
    QTimer::singleShot(10s, &socket, &QObject::deleteLater);
}

} // namespace

QTimer* silenceDeadline(QObject& connection, Seconds silence, const std::function<void()>& expire)
{
    auto* timer = new QTimer(&connection);
    timer->setSingleShot(true);
    timer->setInterval(std::chrono::ceil<std::chrono::milliseconds>(silence));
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

ScreeningServer::ScreeningServer(Deadlines deadlines, int connectionLimit)
    : m_deadlines(deadlines)
    , m_connectionLimit(connectionLimit)
{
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
    if (auto* deadline = socket.findChild<QTimer*>(deadlineName, Qt::FindDirectChildrenOnly)) {
        deadline->stop();
        QObject::disconnect(&socket, &QTcpSocket::readyRead, deadline, nullptr);
    }
}

void ScreeningServer::answer(QTcpSocket& socket, const Response& response)
{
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
    auto* ticket = new Ticket(*socket, m_load);
    connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, ticket] { screen(*socket, *ticket); });
    arm(*socket, m_deadlines.head, [socket] {
        write(*socket, refusal(408, "request_timeout", "The request did not arrive in time."));
        socket->disconnectFromHost();
    });
}

void ScreeningServer::screen(QTcpSocket& socket, Ticket& ticket)
{
    const QByteArray received = socket.peek(largestHead);
    const qsizetype headLength = received.indexOf("\r\n\r\n");
    if (headLength < 0 && received.size() < largestHead)
        return;
    socket.disconnect(this);
    disarm(socket);
    Checked<qint64> body = headLength < 0
        ? std::unexpected(refusal(431, "headers_too_large", "The request's headers are too large."))
        : screened(QString::fromLatin1(received.first(headLength)));
    if (body && m_load->bodyBytes + *body > largestBodiesInAll)
        body = std::unexpected(refusal(503, "server_busy", "The backend is receiving too much; try again shortly."));
    if (!body) {
        turnAway(socket, body.error());
        return;
    }
    ticket.reserve(*body);
    arm(socket, m_deadlines.body, [&socket] { socket.abort(); });
    addPendingConnection(&socket);
    QMetaObject::invokeMethod(&socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
}

} // namespace tavelin::server
