/*
 * Renews the session if need be, then sends one GET whose answer lands in the observed fields. The
 * wait for the session hangs on m_currentAccount and the request on m_request, so a change of
 * account has to cut off both.
 */
#include "backend/QuotaService.h"

#include "model/FunctionRequest.h"

namespace tavelin {
namespace {

std::expected<QuotaStatus, OrvelServerError> readStatus(const HttpResult& answer, Date now)
{
    if (!answer)
        return std::unexpected(OrvelServerError::Network{answer.error().description});
    if (!answer->isSuccess())
        return std::unexpected(OrvelServerError::parse(answer->status, answer->body, now));
    const auto status = QuotaStatus::parse(answer->body);
    if (!status)
        return std::unexpected(OrvelServerError::Decoding{status.error()});
    return *status;
}

} // namespace

QuotaService::QuotaService(BackendEnvironment environment, SessionRefreshing& sessionRefresher)
    : m_environment(environment)
    , m_sessionRefresher(sessionRefresher)
{
}

void QuotaService::refresh()
{
    // The outcome is ignored, so the fetch goes ahead even when no valid session could be had.
    m_sessionRefresher.ensureValidSession(m_currentAccount.guard([this](bool) { fetch(); }));
}

void QuotaService::accountDidChange()
{
    // Revoking stops a refresh that still waits for the session, and cancelling stops a request
    // already sent. Both come before the fields are emptied, or an old answer could fill them
    // again.
    m_currentAccount.revoke();
    m_request.cancel();
    status.set(std::nullopt);
    lastFetchedAt.set(std::nullopt);
    lastError.set(std::nullopt);
    refresh();
}

void QuotaService::fetch()
{
    std::optional<HttpRequest> request =
        makeFunctionRequest("quota-status", m_environment.build, m_environment.store, m_environment.scheduler.now());
    if (!request)
        return lastError.set(OrvelServerError::Network{"invalid base url"});
    request->method = "GET";

    m_request = m_environment.urlSession.send(*request, [this](const HttpResult& answer) {
        const Date now = m_environment.scheduler.now();
        const auto fetched = readStatus(answer, now);
        if (!fetched)
            return lastError.set(fetched.error());
        status.set(*fetched);
        lastFetchedAt.set(now);
        lastError.set(std::nullopt);
    });
}

} // namespace tavelin
