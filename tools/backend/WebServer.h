// HTTP and WebSocket on one loopback port.
#pragma once

#include "tools/backend/ScreeningServer.h"

#include <QAbstractHttpServer>
#include <QWebSocket>

namespace tavelin::server {

/// Serves one request per connection: Qt's server can neither limit a request nor keep pipelined ones apart.
class WebServer final : public QAbstractHttpServer {
public:
    /// Thousands of clients at once, each holding a head and a small body of at most 32 KiB each, stay within a few
    /// hundred MiB.
    static constexpr int mostConnections = 4096;

    /// A request with a body must pass `admitsBody` before the body is read.
    explicit WebServer(Deadlines deadlines = {}, HeadCheck admitsBody = {});

    /// The port it listens on; 0 asks for a free one.
    std::expected<quint16, QString> start(quint16 port);

    Callback<const Request&, Reply> onRequest;
    /// The socket deletes itself once it has closed.
    Callback<const Request&, QWebSocket&> onWebSocket;

private:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void acceptWebSockets();

    Deadlines m_deadlines;
    HeadCheck m_admitsBody;
    ScreeningServer* m_listener = nullptr;
};

} // namespace tavelin::server
