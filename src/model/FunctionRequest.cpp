/*
 * Prepares a POST request to a named backend function, or nothing when the build lacks credentials
 * or a proper address.
 */
#include "model/FunctionRequest.h"

#include "model/BackendConfiguration.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {

std::optional<HttpRequest> makeFunctionRequest(const QString& name, const BuildValues& build, OrvelLocalStore& store,
                                               Date now)
{
    // With an empty apiURL this is still a valid relative URL, which is why the host is checked
    // too.
    const QUrl url(build.apiURL + "/functions/v1/" + name, QUrl::StrictMode);
    if (!backendCredentialsPresent(build) || !url.isValid() || url.host().isEmpty())
        return std::nullopt;

    HttpRequest request{.method = "POST", .url = url, .timeout = 20s};
    request.headers["apikey"] = build.publishableKey.toUtf8();
    // Without a usable session only this header is left out.
    if (const auto session = store.loadSession(); session && session->isUsable(now))
        request.headers["Authorization"] = "Bearer " + session->accessToken.toUtf8();
    request.headers["X-Tavelin-Install-ID"] = store.installID().toUtf8();
    return request;
}

} // namespace tavelin
