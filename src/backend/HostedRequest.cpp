/*
 * Builds the requests that the backend's clients send, and answers what they ask about the stored
 * session. The builders are layered: tableRequest adds the user's token to hostedRequest, which
 * adds the key to the address from hostedAddress. An address that is refused there passes up as an
 * empty optional.
 */
#include "backend/HostedRequest.h"

#include "model/BackendConfiguration.h"
#include "model/OrvelLocalStore.h"

#include <QStringList>

namespace tavelin {

std::optional<QUrl> hostedAddress(const BuildValues& build, const QString& path, const Query& query)
{
    // Strict parsing makes a malformed address invalid, where the default mode would try to repair
    // it.
    QUrl address(build.backendURL + path, QUrl::StrictMode);
    if (!backendCredentialsPresent(build) || !isTrustworthyAddress(address))
        return std::nullopt;

    QStringList items;
    // Characters such as & and + in a value are escaped so they cannot split or change the query.
    // The comma is exempt, which keeps a column list like "plan,role" readable: "a+b,c" becomes
    // "a%2Bb,c".
    for (const auto& [name, value] : query)
        items.append(name + '=' + QString::fromLatin1(QUrl::toPercentEncoding(value, ",")));
    if (!items.isEmpty())
        address.setQuery(items.join('&'));
    return address;
}

std::optional<HttpRequest> hostedRequest(const BuildValues& build, const QByteArray& method, const QString& path,
                                         const Query& query, const QByteArray& body)
{
    const std::optional<QUrl> address = hostedAddress(build, path, query);
    if (!address)
        return std::nullopt;

    HttpRequest request{.method = method, .url = *address, .body = body};
    request.headers["apikey"] = build.publishableKey.toUtf8();
    if (!body.isEmpty())
        request.headers["Content-Type"] = "application/json";
    return request;
}

std::optional<HttpRequest> tableRequest(const BuildValues& build, const SupabaseSession& session,
                                        const QByteArray& method, const QString& table, const Query& query,
                                        const QByteArray& body)
{
    std::optional<HttpRequest> request = hostedRequest(build, method, "/rest/v1/" + table, query, body);
    if (request) {
        // The session's expiry is not checked here; callers obtain the session from usableSession
        // first.
        request->headers["Authorization"] = "Bearer " + session.accessToken.toUtf8();
        request->timeout = 15s;
    }
    return request;
}

std::expected<SupabaseSession, OrvelServiceError> usableSession(const BackendEnvironment& environment)
{
    if (!backendCredentialsPresent(environment.build))
        return std::unexpected(OrvelServiceError::MissingSupabaseConfig{});
    const std::optional<SupabaseSession> session = environment.store.loadSession();
    // An expired session is reported as missing even if it could be refreshed, since nothing is
    // renewed here.
    if (!session || !session->isUsable(environment.scheduler.now()))
        return std::unexpected(OrvelServiceError::MissingSession{});
    return *session;
}

bool isStillSignedIn(const OrvelLocalStore& store, const SupabaseSession& earlier)
{
    const std::optional<SupabaseSession> current = store.loadSession();
    // The id decides when the earlier session has one, so a changed email is still the same user.
    // The email is compared only without an id.
    return current && (earlier.userID ? current->userID == earlier.userID : current->email == earlier.email);
}

} // namespace tavelin
