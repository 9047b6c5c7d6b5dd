#include "platform/NetworkWebSocketSession.h"

#include "platform/BuildValues.h"
#include "platform/TransportErrors.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <vector>

namespace tavelin {
namespace {

constexpr Seconds longestSilence = 30s;
constexpr Seconds longestConnection = 900s;
constexpr auto closingGrace = 2s;

TransportError describe(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return transport::refused;
    case QAbstractSocket::HostNotFoundError: return transport::hostNotFound;
    case QAbstractSocket::SslHandshakeFailedError: return transport::untrusted;
    default: return transport::connectionLost;
    }
}

class NetworkWebSocket final : public WebSocket {
public:
    NetworkWebSocket(Scheduler& scheduler, WebSocketRequest request)
        : m_scheduler(scheduler)
        , m_request(std::move(request))
    {
        if (isTrustworthyAddress(m_request.url))
            connect();
        else
            end(transport::badAddress);
    }

    ~NetworkWebSocket() override { close(WebSocketCloseCode::goingAway); }

    void send(QByteArray text, Callback<WebSocketSendResult> completion) override
    {
        m_outbox.push_back({std::move(text), std::move(completion)});
        flushOutbox();
    }

    void close(WebSocketCloseCode code) override
    {
        releaseSocket(code);
        m_lifetime.revoke();
    }

private:
    struct Outgoing {
        QByteArray text;
        Callback<WebSocketSendResult> completion;
    };

    void connect()
    {
        m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, QCoreApplication::instance());
        QObject::connect(m_socket, &QWebSocket::connected, &m_context, [this] { flushOutbox(); });
        QObject::connect(m_socket, &QWebSocket::bytesWritten, &m_context, [this] { restartSilenceTimer(); });
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, &m_context,
                         [this](const QString& text) { receive(text.toUtf8()); });
        QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, &m_context,
                         [this](const QByteArray& bytes) { receive(bytes); });
        // Queued, so that messages which arrived together with the end of the connection are read first.
        const auto endLater = [this](QAbstractSocket::SocketError error) {
            m_scheduler.post(m_lifetime.guard([this, error] { end(describe(error)); }));
        };
        QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &m_context, endLater);
        QObject::connect(m_socket, &QWebSocket::disconnected, &m_context,
                         [this, endLater] { endLater(m_socket->error()); });

        m_deadline = m_scheduler.after(longestConnection, [this] { timeOut(); });
        restartSilenceTimer();

        QNetworkRequest request(m_request.url);
        for (const auto& [name, value] : m_request.headers)
            request.setRawHeader(name, value);
        m_socket->open(request);
    }

    /// Qt drops what is sent before the handshake is over, so messages wait here.
    void flushOutbox()
    {
        const bool isOpen = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
        if (!isOpen && !m_failure)
            return;
        for (const Outgoing& message : std::exchange(m_outbox, {})) {
            WebSocketSendResult result;
            if (m_failure)
                result = std::unexpected(*m_failure);
            else if (m_socket->sendTextMessage(QString::fromUtf8(message.text)) < message.text.size())
                result = std::unexpected(describe(m_socket->error()));
            deliver(message.completion, result);
        }
    }

    void receive(const QByteArray& message)
    {
        restartSilenceTimer();
        deliver(m_request.onMessage, message);
    }

    void restartSilenceTimer()
    {
        m_silenceTimer = m_scheduler.after(longestSilence, [this] { timeOut(); });
    }

    void timeOut() { end(transport::timedOut); }

    void end(const TransportError& error)
    {
        if (m_failure)
            return;
        m_failure = error;
        releaseSocket(WebSocketCloseCode::goingAway);
        deliver(m_request.onEnded, error);
        flushOutbox();
    }

    /// An open socket lives on by itself until its closing frame has gone out.
    void releaseSocket(WebSocketCloseCode code)
    {
        m_deadline.cancel();
        m_silenceTimer.cancel();
        QWebSocket* socket = std::exchange(m_socket, nullptr);
        if (!socket)
            return;
        socket->disconnect(&m_context);
        if (socket->state() == QAbstractSocket::ConnectedState) {
            QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(closingGrace, socket, &QObject::deleteLater);
            socket->close(static_cast<QWebSocketProtocol::CloseCode>(code));
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }

    template <class Value>
    void deliver(const Callback<Value>& callback, const Value& value)
    {
        m_scheduler.post(m_lifetime.guard([callback, value] { notify(callback, value); }));
    }

    Scheduler& m_scheduler;
    WebSocketRequest m_request;
    QPointer<QWebSocket> m_socket;
    std::vector<Outgoing> m_outbox;
    std::optional<TransportError> m_failure;
    Cancellable m_deadline;
    Cancellable m_silenceTimer;
    Lifetime m_lifetime;
    QObject m_context;
};

} // namespace

NetworkWebSocketSession::NetworkWebSocketSession(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

std::unique_ptr<WebSocket> NetworkWebSocketSession::open(WebSocketRequest request)
{
    return std::make_unique<NetworkWebSocket>(m_scheduler, std::move(request));
}

} // namespace tavelin
