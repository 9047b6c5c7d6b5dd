// WebSocket connections. Main thread only; every callback is queued there.
#pragma once

#include "platform/URLSession.h"

#include <QByteArray>
#include <QUrl>

#include <expected>
#include <memory>

namespace tavelin {

enum class WebSocketCloseCode { normal = 1000, goingAway = 1001 };

struct WebSocketRequest {
    QUrl url;
    HttpHeaders headers;
    /// The bytes of a text or a binary message.
    Callback<QByteArray> onMessage;
    /// At most once, after the last message: the connection could not be made, broke, or was closed by the server.
    Callback<TransportError> onEnded;
};

using WebSocketSendResult = std::expected<void, TransportError>;

/// Destroying it closes the connection as going away. No callback runs after that, or after `close`.
class WebSocket {
public:
    virtual ~WebSocket() = default;

    /// Sends a text message, given in UTF-8. Messages keep their order and wait for the connection if need be.
    virtual void send(QByteArray text, Callback<WebSocketSendResult> completion) = 0;
    virtual void close(WebSocketCloseCode code) = 0;
};

class WebSocketSession {
public:
    virtual ~WebSocketSession() = default;

    /// Nothing is sent to an address that fails `isTrustworthyAddress`.
    virtual std::unique_ptr<WebSocket> open(WebSocketRequest request) = 0;
};

} // namespace tavelin
