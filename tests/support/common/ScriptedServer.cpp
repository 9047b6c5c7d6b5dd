/*
 * Serves HTTP or HTTPS on a loopback port and answers as the test has scripted. Bytes gather per
 * connection in serve until parseRequest finds a whole request, which dispatch records and passes
 * to a handler chosen by the end of its path. The handler answers through the Call, whole, in half
 * or by cutting the connection, and each of these ends the connection. It works by Qt signals, so
 * the event loop must turn for a request to be served.
 */
#include "support/common/ScriptedServer.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>

namespace tavelin::test {
namespace {

std::unique_ptr<QTcpServer> selfSignedServer()
{
    QProcess openssl;
    // Key and certificate both go to standard output, and each is then read from the same text.
    // The alternative name carries the IP address because clients connect by address, not by host
    // name.
    openssl.start("openssl",
                  QProcess::splitCommand(u"req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout - "
                                         u"-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"));
    openssl.waitForFinished();
    const QByteArray pem = openssl.readAllStandardOutput();

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(pem));
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Also catches an openssl that is absent or failed, since its outcome is not checked before.
    if (configuration.localCertificate().isNull() || configuration.privateKey().isNull())
        throw std::runtime_error("openssl made no certificate");
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

// The length is passed apart from the body so that answerHalf can announce more than it sends.
QByteArray responseHead(int status, qsizetype length, const HttpHeaders& headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    return head + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

/// Nothing while the request is incomplete.
std::optional<ScriptedServer::Call> parseRequest(const QByteArray& received)
{
    const qsizetype headLength = received.indexOf("\r\n\r\n");
    if (headLength < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on each line but the last; trimmed
    // removes it from header values, and on the request line it follows the unused HTTP version.
    // Names become lower case, so look them up as "content-type". Of repeated headers the last one
    // stays.
    QByteArrayList lines = received.first(headLength).split('\n');
    const QByteArrayList requestLine = lines.takeFirst().split(' ');
    ScriptedServer::Call call{.method = requestLine.value(0), .url = QUrl::fromEncoded(requestLine.value(1))};
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        call.headers[line.left(colon).toLower()] = line.mid(colon + 1).trimmed();
    }
    const auto length = call.headers.find("content-length");
    // The 4 is the blank line's "\r\n\r\n": with 100 bytes of head and a content length of 10, the
    // request is whole at 114 bytes. Without that header, whatever has arrived after the head is
    // the body.
    if (length != call.headers.end() && received.size() - headLength - 4 < length->second.toLongLong())
        return std::nullopt;
    call.body = received.sliced(headLength + 4);
    return call;
}

void sendAndClose(QTcpSocket* socket, const QByteArray& bytes)
{
    if (!socket)
        return;
    socket->write(bytes);
    // Qt closes the connection after the pending bytes have been written, so the answer is not cut
    // short.
    socket->disconnectFromHost();
}

} // namespace

void ScriptedServer::Call::answer(int status, const QByteArray& content, const HttpHeaders& extraHeaders) const
{
    sendAndClose(socket, responseHead(status, content.size(), extraHeaders) + content);
}

// For 10 bytes of content it announces 10, sends 5 and closes. Empty content makes a complete
// answer, so pass some.
void ScriptedServer::Call::answerHalf(const QByteArray& content) const
{
    sendAndClose(socket, responseHead(200, content.size(), {}) + content.first(content.size() / 2));
}

// Drops the connection at once, without even a status line.
void ScriptedServer::Call::cut() const
{
    if (socket)
        socket->abort();
}

ScriptedServer::ScriptedServer(Security security)
    : m_security(security)
    , m_server(security == Security::plain ? std::make_unique<QTcpServer>() : selfSignedServer())
{
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    if (!m_server->listen(QHostAddress::LocalHost))
        throw std::runtime_error("the scripted server cannot listen");
}

ScriptedServer::~ScriptedServer() = default;

void ScriptedServer::on(const QString& pathEnd, Callback<const Call&> handler)
{
    m_handlers[pathEnd] = std::move(handler);
}

// The lambda copies status and content, so it can answer any number of requests after the caller's
// values are gone.
void ScriptedServer::on(const QString& pathEnd, int status, const QByteArray& content)
{
    on(pathEnd, [=](const Call& call) { call.answer(status, content); });
}

QString ScriptedServer::address() const
{
    return (m_security == Security::plain ? "http://127.0.0.1:" : "https://127.0.0.1:")
        + QString::number(m_server->serverPort());
}

void ScriptedServer::serve(QTcpSocket* socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The buffer lives in the lambda, one for each connection, and persists between calls because
    // the lambda is mutable. With the socket as context, the handler goes when the socket does.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received = QByteArray()]() mutable {
        received += socket->readAll();
        if (std::optional<Call> call = parseRequest(received)) {
            received.clear();
            call->socket = socket;
            dispatch(std::move(*call));
        }
    });
}

void ScriptedServer::dispatch(Call call)
{
    // Recorded before it is handled, so unmatched requests are kept as well. A handler that
    // answers nothing leaves the client waiting.
    const Call& kept = m_calls.emplace_back(std::move(call));
    for (const auto& [pathEnd, handler] : m_handlers) {
        // The query does not count: "/v1/items?limit=2" ends in "/items". If several ends fit, the
        // first in the order of m_handlers wins, not the longest.
        if (kept.url.path().endsWith(pathEnd)) {
            notify(handler, kept);
            return;
        }
    }
    kept.answer(404, {});
}

} // namespace tavelin::test
