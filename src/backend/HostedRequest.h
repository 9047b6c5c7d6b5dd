// Requests to the hosted backend's sign-in service and tables, and what its clients have in common.
#pragma once

#include "backend/BackendEnvironment.h"
#include "model/Account.h"
#include "model/OrvelServiceError.h"

#include <QString>
#include <QUrl>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace tavelin {

/// Names and values as they are meant; they are percent-encoded here.
using Query = std::vector<std::pair<QString, QString>>;

/// Nothing when the backend's address or key is a placeholder, or the address is unfit for credentials.
std::optional<QUrl> hostedAddress(const BuildValues& build, const QString& path, const Query& query);

/// Carries the publishable key, and the body as JSON when there is one.
std::optional<HttpRequest> hostedRequest(const BuildValues& build, const QByteArray& method, const QString& path,
                                         const Query& query, const QByteArray& body = {});

/// A request to one of the tables in the name of the session's user.
std::optional<HttpRequest> tableRequest(const BuildValues& build, const SupabaseSession& session,
                                        const QByteArray& method, const QString& table, const Query& query,
                                        const QByteArray& body = {});

/// The stored session, when the backend is configured and the session needs no refresh.
std::expected<SupabaseSession, OrvelServiceError> usableSession(const BackendEnvironment& environment);

/// Whether the stored session still belongs to the user of the earlier one, refreshed or not.
bool isStillSignedIn(const OrvelLocalStore& store, const SupabaseSession& earlier);

/// Reports a failure that is known before anything is sent, through the queue like every other outcome.
template <class Result>
void failLater(Executor& executor, const Lifetime& lifetime, Callback<Result> completion,
               typename Result::error_type error)
{
    executor.post(lifetime.guard([completion = std::move(completion), error = std::move(error)] {
        notify(completion, std::unexpected(error));
    }));
}

} // namespace tavelin
