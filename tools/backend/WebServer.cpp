#include "tools/backend/WebServer.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>

namespace tavelin::server {
namespace {

constexpr auto largestWebSocketMessage = static_cast<quint64>(ScreeningServer::largestMessage);
/// Room for the database, the engines' connections and whatever the libraries open.
constexpr rlim_t filesKeptFree = 64;

Request plainRequest(const QHttpServerRequest& request)
{
    Request plain{.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                                           static_cast<int>(request.method())))
                                .toUpper(),
                  .path = request.url().path(),
                  .query = request.query(),
                  .body = request.body()};
    for (const auto& [name, value] : request.headers())
        plain.headers[name.toLower()] = value;
    return plain;
}

/// Below what the system lets this process open, so that a connection past the limit can still be accepted and closed.
int connectionLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return WebServer::mostConnections;
    return static_cast<int>(
        std::clamp<rlim_t>(files.rlim_cur - std::min(files.rlim_cur, filesKeptFree), 1, WebServer::mostConnections));
}

/// The system knows that a client has closed or reset its connection before the event loop has read it, and a flood
/// of clients that leave at once keeps the loop behind.
bool hasLeft(const QPointer<QTcpSocket>& socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return true;
    char next = 0;
    const ssize_t peeked = ::recv(static_cast<int>(socket->socketDescriptor()), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

Response notInTime()
{
    return refusal(503, "server_busy", "The backend could not answer in time; try again shortly.");
}

/// A client that has gone reads nothing, and one that left stray bytes behind would never be seen to close.
void answerOrClose(QTcpSocket& socket, const Response& response)
{
    if (hasLeft(&socket))
        socket.abort();
    else
        ScreeningServer::answer(socket, response);
}

/// As the server's parser takes it: a request that names the protocol but does not ask for the connection to be
/// upgraded is answered as any other, and what follows it on the connection is another request.
bool isUpgrade(const QHttpServerRequest& request)
{
    const auto asksToUpgrade = [](const QByteArray& option) {
        return option.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0;
    };
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0
        && std::ranges::any_of(request.value("connection").split(','), asksToUpgrade);
}

} // namespace

WebServer::WebServer(Deadlines deadlines, HeadCheck admitsBody)
    : m_deadlines(deadlines)
    , m_admitsBody(std::move(admitsBody))
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::acceptWebSockets);
}

std::expected<quint16, QString> WebServer::start(quint16 port)
{
    m_listener = new ScreeningServer(m_deadlines, connectionLimit(), m_admitsBody);
    m_listener->setParent(this);
    if (!m_listener->listenOnLoopback(port))
        return std::unexpected(m_listener->errorString());
    bind(m_listener);
    return m_listener->serverPort();
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (isUpgrade(request)) {
        ScreeningServer::upgraded(*socket);
        return true;
    }
    ScreeningServer::received(*socket);
    Request plain = plainRequest(request);
    // Work that never ends, or an answer that is lost, would otherwise hold the connection and its place for good.
    // The answer that comes after it is dropped.
    const QPointer<QTimer> serving(
        startDeadline(*socket, m_deadlines.served, [socket] { answerOrClose(*socket, notInTime()); }));
    plain.hasLeft = [socket = QPointer(socket)] { return hasLeft(socket); };
    notify(onRequest, plain, [socket = QPointer(socket), serving](const Response& response) {
        if (!socket || !serving || !serving->isActive())
            return;
        serving->stop();
        answerOrClose(*socket, response);
    });
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    socket->disconnectFromHost();
}

void WebServer::acceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        QWebSocket* socket = nextPendingWebSocketConnection().release();
        socket->setParent(this);
        // One whose client left while it waited to be taken would never say so again, and be held for good.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(largestWebSocketMessage);
        // The message's bound alone is checked only once a frame has been gathered whole, however large its head said
        // it was; the frame's is checked at its head.
        socket->setMaxAllowedIncomingFrameSize(largestWebSocketMessage);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        m_listener->opened(*socket);

        Request request{.method = "GET", .path = socket->requestUrl().path()};
        for (const QByteArray& name : socket->request().rawHeaderList())
            request.headers[name.toLower()] = socket->request().rawHeader(name);
        notify(onWebSocket, request, *socket);
    }
}

} // namespace tavelin::server
