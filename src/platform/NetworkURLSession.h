// The real HTTP session. It verifies TLS, and keeps credentials to their origin when it is redirected.
#pragma once

#include "platform/URLSession.h"

#include <memory>

class QNetworkAccessManager;

namespace tavelin {

struct URLSessionConfiguration {
    Seconds requestTimeout; ///< The longest silence between data.
    Seconds resourceTimeout; ///< The whole transfer.
    bool pipelining = false;
    /// While the machine has no network, a request waits for one, within the resource time-out.
    bool waitsForConnectivity = false;

    /// Of `sharedURLSession`, which the backend clients and the batch recognition share.
    static constexpr URLSessionConfiguration shared() { return {30s, 60s, true, true}; }
    /// Of the session for everything else, long downloads included.
    static constexpr URLSessionConfiguration standard() { return {60s, 24h * 7}; }
};

/// Opens at most six connections to a host.
class NetworkURLSession final : public URLSession {
public:
    NetworkURLSession(Scheduler& scheduler, URLSessionConfiguration configuration);
    ~NetworkURLSession() override;

    Cancellable send(HttpRequest request, Callback<HttpResult> completion) override;

private:
    Scheduler& m_scheduler;
    URLSessionConfiguration m_configuration;
    std::unique_ptr<QNetworkAccessManager> m_manager; // Made on first use: it loads the TLS library.
};

} // namespace tavelin
