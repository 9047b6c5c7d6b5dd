// HTTP requests. Any answer is a response, whatever its status; only a transfer that broke is a failure.
#pragma once

#include "base/Scheduler.h"

#include <QByteArray>
#include <QUrl>

#include <expected>
#include <map>
#include <optional>

namespace tavelin {

using HttpHeaders = std::map<QByteArray, QByteArray>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    /// The longest silence between data; the session's own when absent.
    std::optional<Seconds> timeout;
    /// Bytes received so far, and the whole length when the server announced it.
    Callback<qint64, std::optional<qint64>> onProgress;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers; ///< Names in lower case.
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status <= 299; }
};

struct TransportError {
    enum class Kind { unreachable, timedOut, connectionLost, untrusted, badAddress, other };

    Kind kind = Kind::other;
    QString description; ///< Never empty, and never holds the address's query.

    bool operator==(const TransportError&) const = default;
};

using HttpResult = std::expected<HttpResponse, TransportError>;

class URLSession {
public:
    virtual ~URLSession() = default;

    /// Main thread only. The completion is queued on the main thread exactly once, unless the request is cancelled
    /// or the session destroyed first. Keep the handle, or `detach()` it. Nothing is sent to an address that fails
    /// `isTrustworthyAddress`, and no answer comes from a cache.
    virtual Cancellable send(HttpRequest request, Callback<HttpResult> completion) = 0;
};

} // namespace tavelin
