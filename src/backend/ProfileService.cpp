/*
 * Fetches the signed-in user's profile row and caches it in the local store. fetchProfile needs a
 * usable session and does not refresh one; the answer goes through readProfile, and the result is
 * saved only if the same user is still signed in.
 */
#include "backend/ProfileService.h"

#include "backend/HostedRequest.h"
#include "base/Json.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

ProfileResult readProfile(const HttpResult& answer)
{
    if (!answer)
        return std::unexpected(OrvelServiceError::Network{answer.error().description});
    if (!answer->isSuccess())
        return std::unexpected(OrvelServiceError::Server{answer->status, QString::fromUtf8(answer->body)});

    const auto rows = json::decode<std::vector<json::Value>>(answer->body);
    // The table answers with an array, of which the first row counts. An empty array is a failure,
    // not an empty profile.
    if (!rows || rows->empty() || !rows->front().is_object())
        return std::unexpected(OrvelServiceError::Auth{"账号资料读取失败"});

    // A plan that this version does not know must not hide the rest of the row.
    const json::Value& row = rows->front();
    return AccountProfile{.plan = json::member<AccountPlan>(row, "plan").value_or(AccountPlan::free),
                          .role = json::member<QString>(row, "role").value_or(""),
                          .fullName = json::member<QString>(row, "full_name")};
}

} // namespace

ProfileService::ProfileService(BackendEnvironment environment)
    : m_environment(environment)
{
}

void ProfileService::fetchProfile(Callback<ProfileResult> completion)
{
    const auto session = usableSession(m_environment);
    if (!session)
        return failLater(m_environment.scheduler, m_lifetime, std::move(completion), session.error());

    Query query{{"select", "plan,role,full_name"}};
    // Narrows the query to the user's own row: the id "u1" becomes the filter id=eq.u1.
    if (session->userID)
        query.emplace_back("id", "eq." + *session->userID);
    const auto request = tableRequest(m_environment.build, *session, "GET", "profiles", query);
    if (!request)
        return failLater(m_environment.scheduler, m_lifetime, std::move(completion), OrvelServiceError::InvalidURL{});

    const auto finish = [&store = m_environment.store, session, completion](const HttpResult& answer) {
        // The session captured when the request was sent is compared with the stored one, so a
        // late answer cannot save one user's profile under the next.
        if (!isStillSignedIn(store, *session))
            return notify(completion, std::unexpected(OrvelServiceError::MissingSession{}));
        const ProfileResult profile = readProfile(answer);
        // A failed fetch leaves the cached profile as it was.
        if (profile)
            store.saveAccountProfile(*profile);
        notify(completion, profile);
    };
    m_environment.urlSession.send(*request, m_lifetime.guard(finish)).detach();
}

} // namespace tavelin
