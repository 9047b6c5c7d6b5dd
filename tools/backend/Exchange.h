// Requests and answers as the backend's services see them, free of sockets.
#pragma once

#include "base/Json.h"
#include "platform/URLSession.h"

#include <QUrlQuery>

namespace tavelin::server {

struct Request {
    QByteArray method;
    QString path;
    QUrlQuery query;
    HttpHeaders headers; ///< Names in lower case.
    QByteArray body;
    /// Whether the client has gone, and waits for no answer. Asked only on the thread that received the request.
    std::function<bool()> hasLeft = [] { return false; };

    QByteArray header(const QByteArray& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? QByteArray() : found->second;
    }

    /// Not an object when the body is malformed, so that every member reads as absent.
    json::Value jsonBody() const { return json::parse(body).value_or(json::Value()); }
};

struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

using Reply = Callback<Response>;

/// A value, or the answer that refuses the request.
template <class T>
using Checked = std::expected<T, Response>;

inline Response jsonResponse(const json::Value& value, int status = 200)
{
    return {status, json::serialize(value)};
}

/// The functions' error body: a code, and one text under the key that goes with that code.
inline Response refusal(int status, const char* code, const QString& text, const char* textKey = "message")
{
    return jsonResponse({{"error", code}, {textKey, text.toStdString()}}, status);
}

inline Response badRequest(const QString& message)
{
    return refusal(400, "bad_request", message);
}

inline Response tooLarge()
{
    return refusal(413, "payload_too_large", "The request is too large.");
}

/// Asked to come again later: the bodies being received, or the work waiting, would otherwise pass their bounds.
inline Response tooMuch()
{
    return refusal(503, "server_busy", "The backend is receiving too much; try again shortly.");
}

inline Response databaseFailure()
{
    return refusal(500, "internal_error", "The backend could not use its database.");
}

inline Response providerError(const QString& reason)
{
    return refusal(502, "provider_error", reason, "reason");
}

} // namespace tavelin::server
