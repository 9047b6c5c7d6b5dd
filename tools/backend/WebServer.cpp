#include "tools/backend/WebServer.h"

#include "base/Format.h"
#include "base/Regex.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

namespace tavelin::server {
namespace {

constexpr qint64 largestHead = qint64{32} << 10;
constexpr quint64 largestWebSocketMessage = quint64{1} << 20;

void write(QTcpSocket& socket, const Response& response)
{
    socket.write(format("HTTP/1.1 {} \r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n",
                        response.status, QString::fromLatin1(response.contentType), response.body.size())
                     .toLatin1());
    socket.write(response.body);
}

std::optional<Response> objectionTo(const QString& head)
{
    static const Regex wellFormed(R"(\A[A-Z]+ /[!-~]* HTTP/1\.[01](\r\n[\w-]+:[^\r\n]*)*\z)");
    static const Regex chunked(R"(\ntransfer-encoding:)", Regex::Case::insensitive);
    static const Regex length(R"(\ncontent-length:([^\r]*))", Regex::Case::insensitive);
    // A web page can reach loopback under a name of its own that resolves here.
    static const Regex localHost(R"(\nhost: *(127\.0\.0\.1|localhost)(:\d+)?(\r|\z))", Regex::Case::insensitive);

    if (!wellFormed.isFoundIn(head) || !localHost.isFoundIn(head))
        return badRequest("Malformed request.");
    if (chunked.isFoundIn(head))
        return refusal(411, "length_required", "A request must state its length.");
    for (const RegexMatch& stated : length.matches(head)) {
        bool isNumber = false;
        const qint64 bytes = stated.groups[1].toLongLong(&isNumber);
        if (!isNumber || bytes < 0)
            return badRequest("Malformed length.");
        if (bytes > WebServer::largestBody)
            return refusal(413, "payload_too_large", "The request is too large.");
    }
    return std::nullopt;
}

/// Passes a connection on only once the head of its request is known to be sound.
class ScreeningServer final : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { screen(*socket); });
    }

private:
    void screen(QTcpSocket& socket)
    {
        const QByteArray received = socket.peek(largestHead);
        const qsizetype headLength = received.indexOf("\r\n\r\n");
        if (headLength < 0 && received.size() < largestHead)
            return;
        socket.disconnect(this);
        const std::optional<Response> objection = headLength < 0
            ? refusal(431, "headers_too_large", "The request's headers are too large.")
            : objectionTo(QString::fromLatin1(received.first(headLength)));
        if (objection) {
            turnAway(socket, *objection);
            return;
        }
        addPendingConnection(&socket);
        QMetaObject::invokeMethod(&socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
    }

    /// Closing at once would reset a client that is still sending, before it has read why.
    static void turnAway(QTcpSocket& socket, const Response& objection)
    {
        write(socket, objection);
        connect(&socket, &QTcpSocket::readyRead, &socket, [&socket] { socket.readAll(); });
        connect(&socket, &QTcpSocket::disconnected, &socket, &QObject::deleteLater);
        QTimer::singleShot(10s, &socket, &QObject::deleteLater);
    }
};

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

} // namespace

WebServer::WebServer()
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::acceptWebSockets);
}

std::expected<quint16, QString> WebServer::start(quint16 port)
{
    auto* listener = new ScreeningServer;
    listener->setParent(this);
    if (!listener->listen(QHostAddress::LocalHost, port))
        return std::unexpected(listener->errorString());
    bind(listener);
    return listener->serverPort();
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    notify(onRequest, plainRequest(request), [socket = QPointer(socket)](const Response& response) {
        if (!socket)
            return;
        write(*socket, response);
        socket->disconnectFromHost();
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
        socket->setMaxAllowedIncomingMessageSize(largestWebSocketMessage);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);

        Request request{.method = "GET", .path = socket->requestUrl().path()};
        for (const QByteArray& name : socket->request().rawHeaderList())
            request.headers[name.toLower()] = socket->request().rawHeader(name);
        notify(onWebSocket, request, *socket);
    }
}

} // namespace tavelin::server
