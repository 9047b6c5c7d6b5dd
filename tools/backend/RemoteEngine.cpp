/*
 * Sends one POST to the engine and hands its completion either the parsed JSON or a text that says
 * what failed.
 */
#include "tools/backend/RemoteEngine.h"

#include "base/Format.h"
#include "base/Regex.h"

namespace tavelin::server {

void RemoteEngine::post(URLSession& session, const QString& operation, const QByteArray& contentType, QByteArray body,
                        Callback<json::Decoded<json::Value>> completion) const
{
    // Takes off an ending of "/v1", "/v1/" or "/", so that adding "/v1/" below never doubles it.
    static const Regex version(R"((/v1)?/*\z)");
    HttpRequest request{.method = "POST",
                        .url = QUrl(version.replaceAll(address, "") + "/v1/" + operation),
                        .headers = {{"Content-Type", contentType}},
                        .body = std::move(body)};
    // An engine without a key is asked without the header.
    if (!key.isEmpty())
        request.headers["Authorization"] = "Bearer " + key.toUtf8();

    // Exactly one branch runs, so the completion is called once for each result: no answer, a
    // status that is no success, or a body to parse.
    const auto interpret = [completion = std::move(completion)](const HttpResult& result) {
        if (!result)
            completion(std::unexpected(result.error().description));
        else if (!result->isSuccess())
            completion(std::unexpected(format("The engine answered with status {}.", result->status)));
        else
            completion(json::parse(result->body));
    };
    session.send(std::move(request), interpret).detach();
}

} // namespace tavelin::server
