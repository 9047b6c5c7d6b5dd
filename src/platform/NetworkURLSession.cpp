#include "platform/NetworkURLSession.h"

#include "platform/BuildValues.h"
#include "platform/TransportErrors.h"

#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPointer>

namespace tavelin {
namespace {

using Kind = TransportError::Kind;

constexpr int mostRedirects = 10;
constexpr Seconds connectivityPollInterval = 1s;

bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == "https" ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

bool isOffline()
{
    return std::ranges::none_of(QNetworkInterface::allAddresses(), &QHostAddress::isGlobal);
}

TransportError describe(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError: return transport::refused;
    case QNetworkReply::HostNotFoundError: return transport::hostNotFound;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return {Kind::unreachable, "The network is unreachable."};
    case QNetworkReply::TimeoutError: return transport::timedOut;
    case QNetworkReply::RemoteHostClosedError: return transport::connectionLost;
    case QNetworkReply::SslHandshakeFailedError: return transport::untrusted;
    default: return {Kind::other, "The server's answer could not be read."};
    }
}

/// Qt reports a 4xx or 5xx answer as an error of one of these classes, although the transfer worked.
bool isAnswer(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)
        && error != QNetworkReply::ProtocolFailure;
}

/// One request, from its first byte through any redirects to its completion. It deletes itself.
class Transfer final : public QObject {
public:
    Transfer(QNetworkAccessManager& manager, Scheduler& scheduler, URLSessionConfiguration configuration,
             HttpRequest request, Callback<HttpResult> completion)
        : QObject(&manager)
        , m_manager(manager)
        , m_scheduler(scheduler)
        , m_configuration(configuration)
        , m_request(std::move(request))
        , m_completion(std::move(completion))
        , m_deadline(scheduler.after(configuration.resourceTimeout, [this] { timeOut(); }))
    {
        start();
    }

    void cancel()
    {
        stop();
        m_lifetime.revoke();
        deleteLater();
    }

private:
    void start()
    {
        if (!isTrustworthyAddress(m_request.url)) {
            finish(std::unexpected(transport::badAddress));
            return;
        }
        QNetworkRequest request(m_request.url);
        for (const auto& [name, value] : m_request.headers)
            request.setRawHeader(name, value);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, m_configuration.pipelining);

        m_reply = m_request.method == "GET" ? m_manager.get(request)
                                            : m_manager.sendCustomRequest(request, m_request.method, m_request.body);
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::finished, this, &Transfer::replyFinished);
        connect(m_reply, &QNetworkReply::uploadProgress, this, &Transfer::restartSilenceTimer);
        connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
            restartSilenceTimer();
            notify(m_request.onProgress, received, total > 0 ? std::optional(total) : std::nullopt);
        });
        restartSilenceTimer();
    }

    void restartSilenceTimer()
    {
        m_wait = m_scheduler.after(m_request.timeout.value_or(m_configuration.requestTimeout), [this] { timeOut(); });
    }

    void replyFinished()
    {
        if (!isAnswer(*m_reply)) {
            fail(describe(*m_reply));
            return;
        }
        HttpResponse response{.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()};
        if (const QUrl target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            !target.isEmpty()) {
            redirect(response.status, m_request.url.resolved(target));
            return;
        }
        for (const auto& [name, value] : m_reply->rawHeaderPairs())
            response.headers[name.toLower()] = value;
        response.body = m_reply->readAll();
        finish(std::move(response));
    }

    void fail(TransportError error)
    {
        const bool isLocal = m_request.url.host() == "localhost" || QHostAddress(m_request.url.host()).isLoopback();
        if (error.kind == Kind::unreachable && m_configuration.waitsForConnectivity && !isLocal && isOffline()) {
            dropReply();
            m_wait = m_scheduler.after(connectivityPollInterval, [this] { start(); });
            return;
        }
        finish(std::unexpected(std::move(error)));
    }

    void redirect(int status, const QUrl& target)
    {
        const bool keepsMethod = status == 307 || status == 308;
        const bool leavesOrigin = !isSameOrigin(m_request.url, target);
        const bool downgrades = m_request.url.scheme() == "https" && target.scheme() != "https";
        // A body may hold a password or the user's speech, so it never follows a redirect to another origin.
        if (++m_redirects > mostRedirects || downgrades || (leavesOrigin && keepsMethod && !m_request.body.isEmpty())) {
            finish(std::unexpected(TransportError{Kind::other, "The server's redirect was refused."}));
            return;
        }
        if (!keepsMethod) {
            m_request.method = "GET";
            m_request.body.clear();
        }
        if (leavesOrigin)
            m_request.headers.clear();
        m_request.url = target;
        dropReply();
        start();
    }

    void timeOut() { finish(std::unexpected(transport::timedOut)); }

    void finish(HttpResult result)
    {
        stop();
        m_scheduler.post(m_lifetime.guard([this, result = std::move(result)]() mutable {
            // The completion may destroy the session, or turn the event loop.
            const Callback<HttpResult> completion = std::move(m_completion);
            deleteLater();
            notify(completion, std::move(result));
        }));
    }

    void stop()
    {
        m_deadline.cancel();
        m_wait.cancel();
        dropReply();
    }

    void dropReply()
    {
        if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }

    QNetworkAccessManager& m_manager;
    Scheduler& m_scheduler;
    URLSessionConfiguration m_configuration;
    HttpRequest m_request;
    Callback<HttpResult> m_completion;
    QNetworkReply* m_reply = nullptr;
    int m_redirects = 0;
    Cancellable m_deadline;
    Cancellable m_wait;
    Lifetime m_lifetime;
};

} // namespace

NetworkURLSession::NetworkURLSession(Scheduler& scheduler, URLSessionConfiguration configuration)
    : m_scheduler(scheduler)
    , m_configuration(configuration)
{
}

NetworkURLSession::~NetworkURLSession() = default;

Cancellable NetworkURLSession::send(HttpRequest request, Callback<HttpResult> completion)
{
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    const QPointer transfer =
        new Transfer(*m_manager, m_scheduler, m_configuration, std::move(request), std::move(completion));
    return Cancellable([transfer] {
        if (transfer)
            transfer->cancel();
    });
}

} // namespace tavelin
