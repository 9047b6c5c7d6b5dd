// WebSocket connections whose server is the test.
#pragma once

#include "platform/WebSocket.h"

#include <QByteArrayList>

#include <deque>
#include <optional>
#include <vector>

namespace tavelin::test {

// Records what the client sends and lets the test play the server through the callbacks of the
// request. Each open adds a Connection to the list and returns a Socket that refers to it, so the
// session must outlive its sockets. Once closeCode is set, the connection calls no callback.
class FakeWebSocketSession final : public WebSocketSession {
public:
    /// Stalls in its handshake until the test calls `confirmSends` or `receive`.
    struct Connection {
        WebSocketRequest request;
        QByteArrayList sent;
        std::vector<Callback<WebSocketSendResult>> unconfirmed;
        std::optional<WebSocketCloseCode> closeCode; ///< Set once the client has closed it.

        void receive(const QByteArray& message) const
        {
            if (!closeCode)
                notify(request.onMessage, message);
        }

        void end() const
        {
            if (!closeCode)
                notify(request.onEnded, TransportError{TransportError::Kind::connectionLost, "connection lost"});
        }

        void confirmSends(const WebSocketSendResult& result = {})
        {
            // Emptied before the loop, so a completion that sends again adds to a fresh list and
            // is confirmed by the next call.
            for (const auto& completion : std::exchange(unconfirmed, {})) {
                // Checked for each completion, since an earlier one may close the socket.
                if (!closeCode)
                    notify(completion, result);
            }
        }
    };

    std::unique_ptr<WebSocket> open(WebSocketRequest request) override
    {
        return std::make_unique<Socket>(connections.emplace_back(std::move(request)));
    }

    // A deque, because adding at its end leaves references to the earlier connections valid.
    std::deque<Connection> connections;

private:
    class Socket final : public WebSocket {
    public:
        explicit Socket(Connection& connection)
            : m_connection(connection)
        {
        }
        ~Socket() override { close(WebSocketCloseCode::goingAway); }

        void send(QByteArray text, Callback<WebSocketSendResult> completion) override
        {
            m_connection.sent.append(std::move(text));
            m_connection.unconfirmed.push_back(std::move(completion));
        }

        // The first code stays: after an explicit close, the destructor's goingAway changes
        // nothing.
        void close(WebSocketCloseCode code) override { m_connection.closeCode = m_connection.closeCode.value_or(code); }

    private:
        Connection& m_connection;
    };
};

} // namespace tavelin::test
