// Signing in and out, by password or in the browser, and keeping the stored session fresh.
#pragma once

#include "backend/AuthAnswers.h"
#include "backend/BackendEnvironment.h"
#include "backend/HostedRequest.h"
#include "backend/SessionRefreshing.h"
#include "model/Account.h"

#include <QUrl>

#include <optional>
#include <vector>

namespace tavelin {

enum class SessionState { none, valid, expiredWithoutRefreshToken, expiredWithRefreshToken };

/// Completions are queued on the main thread, and may be empty. A session that one reports is already stored.
class AuthService final : public SessionRefreshing {
public:
    AuthService(BackendEnvironment environment, Callback<const QUrl&> openInBrowser);

    /// The user signed out, a refresh was rejected, or somebody signed in: what is shown of the account is stale.
    Callback<> onAccountChange;

    static SessionState sessionState(const std::optional<SupabaseSession>& session, Date now);

    void signIn(const QString& email, const QString& password, Callback<SessionResult> completion);
    void signUp(const QString& email, const QString& password, Callback<SignUpResult> completion);
    void resetPassword(const QString& email, Callback<AuthResult> completion);
    /// Forgets the session and the cached profile at once; the server is not told. A failure means that the keychain
    /// still holds the session: it is never used again, and the next launch tries once more to remove it.
    void signOut(Callback<AuthResult> completion = {});

    /// Opens the sign-in page of the provider ("apple" or "google"), which ends in `handleAuthCallback`.
    AuthResult startOAuth(const QString& provider);
    /// False, with no completion, for any address but a sign-in callback with a code. Otherwise the code is traded
    /// for a session, which succeeds only for a browser sign-in or a sign-up that this installation began.
    bool handleAuthCallback(const QUrl& address, Callback<SessionResult> completion);

    /// Joins a refresh that is already running. A rejected refresh signs out; any other failure keeps the session.
    void refreshSession(Callback<SessionResult> completion);
    void ensureValidSession(Callback<bool> completion) override;

private:
    template <class Result>
    void post(const QString& path, const Query& query, const QByteArray& body, const Callback<Result>& completion,
              Callback<const HttpResponse&> onAnswer);

    void exchangeCode(const QString& code, const Callback<SessionResult>& completion);
    void beginSession(const SessionResult& granted, const Callback<SessionResult>& completion);
    void handleRefreshAnswer(const SupabaseSession& old, const HttpResponse& answer);
    void finishRefresh(const SessionResult& result);
    SessionState storedSessionState() const;

    BackendEnvironment m_environment;
    Callback<const QUrl&> m_openInBrowser;
    std::vector<Callback<SessionResult>> m_refreshWaiters;
    Lifetime m_lifetime;
};

} // namespace tavelin
