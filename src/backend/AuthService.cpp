/*
 * Runs the sign-in flows against the hosted auth endpoints. Requests go out through post(), and a
 * granted sign-in passes through beginSession, which stores it before reporting success. Browser
 * sign-in and sign-up leave a verifier in the store, which handleAuthCallback later needs to trade
 * a code for a session. Refreshes share one request: callers wait in m_refreshWaiters until
 * finishRefresh answers them together. The stored session can change while a refresh is under way,
 * so its answer is checked against the store before anything is written.
 */
#include "backend/AuthService.h"

#include "backend/Pkce.h"
#include "base/Json.h"
#include "base/Log.h"
#include "model/BackendConfiguration.h"
#include "model/OrvelLocalStore.h"

#include <QUrlQuery>

namespace tavelin {
namespace {

constexpr Logger log{"AuthService"};
// Sent as the redirect target and also compared with incoming addresses in callbackCode, so both
// sides have to use this one constant.
constexpr auto callbackAddress = "tavelin://auth/callback";

QByteArray jsonObject(const std::map<QString, QString>& members)
{
    return json::encode(members);
}

/// Empty for any other address. Tokens that an address carries itself are never read: anybody can send those.
QString callbackCode(const QUrl& address)
{
    if (address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash) != QUrl(callbackAddress))
        return {};
    return QUrlQuery(address).queryItemValue("code", QUrl::FullyDecoded);
}

OrvelServiceError keychainFailure(const QString& cause)
{
    return OrvelServiceError::Auth{format("无法访问密钥环：{}", cause)};
}

} // namespace

AuthService::AuthService(BackendEnvironment environment, Callback<const QUrl&> openInBrowser)
    : m_environment(environment)
    , m_openInBrowser(std::move(openInBrowser))
{
}

/// The completion hears of a request that gets no answer; any answer goes to `onAnswer` instead.
template <class Result>
void AuthService::post(const QString& path, const Query& query, const QByteArray& body,
                       const Callback<Result>& completion, Callback<const HttpResponse&> onAnswer)
{
    const auto request = hostedRequest(m_environment.build, "POST", "/auth/v1/" + path, query, body);
    // A request that cannot be built is reported through the queue, so the completion does not run
    // inside the caller's own call.
    if (!request)
        return failLater(m_environment.scheduler, m_lifetime, completion, OrvelServiceError::InvalidURL{});

    const auto finish = [completion, onAnswer = std::move(onAnswer)](const HttpResult& answer) {
        if (answer)
            onAnswer(*answer);
        else
            notify(completion, std::unexpected(OrvelServiceError::Network{answer.error().description}));
    };
    m_environment.urlSession.send(*request, m_lifetime.guard(finish)).detach();
}

SessionState AuthService::sessionState(const std::optional<SupabaseSession>& session, Date now)
{
    // An empty access token counts as no session at all, even if a refresh token is stored beside
    // it.
    if (!session || session->accessToken.isEmpty())
        return SessionState::none;
    if (session->isUsable(now))
        return SessionState::valid;
    // A missing and an empty refresh token are equal here: neither can renew the session.
    return session->refreshToken.value_or("").isEmpty() ? SessionState::expiredWithoutRefreshToken
                                                        : SessionState::expiredWithRefreshToken;
}

SessionState AuthService::storedSessionState() const
{
    return sessionState(m_environment.store.loadSession(), m_environment.scheduler.now());
}

void AuthService::signIn(const QString& email, const QString& password, Callback<SessionResult> completion)
{
    // Only the address is trimmed. Spaces in a password are part of it.
    const QByteArray body = jsonObject({{"email", email.trimmed()}, {"password", password}});
    post("token", {{"grant_type", "password"}}, body, completion, [this, completion](const HttpResponse& answer) {
        SessionResult granted = grantedSession(answer, m_environment.scheduler.now());
        // The status is tested first because error() may be read only when no session was granted,
        // which holds for a 4xx answer. An unconfirmed address keeps its own error, so the user is
        // not told that the password is wrong.
        if (answer.status / 100 == 4 && !is<OrvelServiceError::EmailNotConfirmed>(granted.error()))
            granted = std::unexpected(OrvelServiceError::InvalidCredentials{});
        beginSession(granted, completion);
    });
}

void AuthService::signUp(const QString& email, const QString& password, Callback<SignUpResult> completion)
{
    const QString address = email.trimmed();
    // Only the challenge derived from this goes out with the sign-up. The verifier itself stays in
    // the lambda until the answer shows whether it will be needed.
    const QString verifier = pkce::makeVerifier();
    const QByteArray body = jsonObject({{"email", address},
                                        {"password", password},
                                        {"code_challenge", pkce::challenge(verifier)},
                                        {"code_challenge_method", pkce::challengeMethod}});

    post("signup", {{"redirect_to", callbackAddress}}, body, completion, [=, this](const HttpResponse& answer) {
        const SignUpResult outcome = signUpOutcome(answer, address, m_environment.scheduler.now());
        if (outcome && is<SignUpSignedIn>(*outcome)) {
            // The success is held back until the session is stored; if the keychain refuses it,
            // the caller gets that failure in place of the outcome.
            return beginSession(std::get<SignUpSignedIn>(*outcome).session, [=](const SessionResult& stored) {
                notify(completion, stored ? outcome : std::unexpected(stored.error()));
            });
        }
        // The link in the confirmation mail ends in a callback, perhaps days from now.
        if (outcome)
            m_environment.store.saveSignInVerifier(verifier);
        notify(completion, outcome);
    });
}

void AuthService::resetPassword(const QString& email, Callback<AuthResult> completion)
{
    post("recover", {}, jsonObject({{"email", email.trimmed()}}), completion, [completion](const HttpResponse& answer) {
        notify(completion, answer.isSuccess() ? AuthResult() : std::unexpected(authFailure(answer)));
    });
}

void AuthService::signOut(Callback<AuthResult> completion)
{
    const auto finish = [completion = std::move(completion)](const KeychainStatus& removed) {
        notify(completion, removed ? AuthResult() : std::unexpected(keychainFailure(removed.error())));
    };
    // The completion waits for the keychain, whereas the profile is cleared and the account change
    // announced without waiting for it.
    m_environment.store.saveSession(std::nullopt, m_lifetime.guard(finish));
    m_environment.store.saveAccountProfile(std::nullopt);
    notify(onAccountChange);
}

AuthResult AuthService::startOAuth(const QString& provider)
{
    // Checked separately because hostedAddress returns nothing for missing credentials and for an
    // unfit address alike, and the two are reported as different errors.
    if (!backendCredentialsPresent(m_environment.build))
        return std::unexpected(OrvelServiceError::MissingSupabaseConfig{});

    const QString verifier = pkce::makeVerifier();
    const std::optional<QUrl> page = hostedAddress(m_environment.build, "/auth/v1/authorize",
                                                   {{"provider", provider},
                                                    {"redirect_to", callbackAddress},
                                                    {"code_challenge", pkce::challenge(verifier)},
                                                    {"code_challenge_method", pkce::challengeMethod}});
    if (!page)
        return std::unexpected(OrvelServiceError::InvalidURL{});

    // Stored before the browser opens: the callback cannot be exchanged without it, and may reach
    // a newly launched process that has only the store to go by.
    m_environment.store.saveSignInVerifier(verifier);
    notify(m_openInBrowser, *page);
    return {};
}

// The result says whether the address was a callback with a code, not whether the sign-in worked;
// that is left to the completion.
bool AuthService::handleAuthCallback(const QUrl& address, Callback<SessionResult> completion)
{
    const QString code = callbackCode(address);
    if (code.isEmpty())
        return false;

    // The callback may be what launched the application, in which case the verifier is still being read.
    m_environment.store.loadSecrets(m_lifetime.guard([this, code, completion](const KeychainStatus& loaded) {
        if (loaded)
            exchangeCode(code, completion);
        else
            notify(completion, std::unexpected(keychainFailure(loaded.error())));
    }));
    return true;
}

/// A code that fails leaves the verifier in place, so a forged callback cannot spoil the real one.
void AuthService::exchangeCode(const QString& code, const Callback<SessionResult>& completion)
{
    // No verifier means that no browser sign-in or sign-up is pending here, so the code is dropped
    // without a request.
    const std::optional<QString> verifier = m_environment.store.loadSignInVerifier();
    if (!verifier) {
        log("ignored a sign-in callback that was not asked for");
        return notify(completion, std::unexpected(OrvelServiceError::Auth{"登录链接已失效，请重新登录"}));
    }

    const QByteArray body = jsonObject({{"auth_code", code}, {"code_verifier", *verifier}});
    post("token", {{"grant_type", "pkce"}}, body, completion, [this, completion](const HttpResponse& answer) {
        beginSession(grantedSession(answer, m_environment.scheduler.now()), completion);
    });
}

void AuthService::beginSession(const SessionResult& granted, const Callback<SessionResult>& completion)
{
    // A failed attempt ends here, before the store is touched, so a session that is already there
    // survives it.
    if (!granted)
        return notify(completion, granted);

    OrvelLocalStore& store = m_environment.store;
    const auto finish = [this, &store, granted, completion](const KeychainStatus& saved) {
        if (!saved)
            return notify(completion, std::unexpected(keychainFailure(saved.error())));
        // The verifier is spent only once the new session is saved. After a keychain failure it
        // stays. Any new session clears it, one from a password included.
        if (store.loadSignInVerifier())
            store.saveSignInVerifier(std::nullopt);
        notify(onAccountChange);
        notify(completion, granted);
    };
    // Has to run before saveSession, since it compares the new session with the stored one. If
    // "u1" is stored and "u2" signs in, the cached profile of "u1" is dropped; if "u1" signs in
    // again, it is kept.
    if (!isStillSignedIn(store, *granted))
        store.saveAccountProfile(std::nullopt);
    store.saveSession(*granted, m_lifetime.guard(finish));
}

void AuthService::refreshSession(Callback<SessionResult> completion)
{
    const std::optional<SupabaseSession> session = m_environment.store.loadSession();
    if (!session || session->refreshToken.value_or("").isEmpty()) {
        return failLater(m_environment.scheduler, m_lifetime, std::move(completion),
                         OrvelServiceError::MissingSession{});
    }

    // A refresh token is good for one use: a second request with it would be rejected, and sign the user out.
    m_refreshWaiters.push_back(std::move(completion));
    // A second waiter means that a request is already under way. Three calls in a row bring the
    // list to 1, 2 and 3, and only the first one sends.
    if (m_refreshWaiters.size() > 1)
        return;

    // Each way this request can end leads to finishRefresh: a request that cannot be built or gets
    // no answer through the first lambda, an answer through the second. A path that left the list
    // filled would keep later callers waiting for good. Result is spelled out because it cannot be
    // deduced from a lambda.
    post<SessionResult>(
        "token", {{"grant_type", "refresh_token"}}, jsonObject({{"refresh_token", *session->refreshToken}}),
        [this](const SessionResult& failure) { finishRefresh(failure); },
        [this, session](const HttpResponse& answer) { handleRefreshAnswer(*session, answer); });
}

void AuthService::handleRefreshAnswer(const SupabaseSession& old, const HttpResponse& answer)
{
    // The user signed out or in meanwhile, and the answer must undo neither.
    if (m_environment.store.loadSession() != old)
        return finishRefresh(usableSession(m_environment));

    SessionResult renewed = grantedSession(answer, m_environment.scheduler.now());
    if (renewed) {
        // The answer may omit these members, and the old values are carried over. Losing the
        // refresh token, for one, would leave the session impossible to renew once it expires.
        for (const auto member : {&SupabaseSession::refreshToken, &SupabaseSession::email, &SupabaseSession::userID}) {
            if (!((*renewed).*member))
                (*renewed).*member = old.*member;
        }
        // The old refresh token is spent, so there is nothing to go back to should the keychain refuse the new one.
        m_environment.store.saveSession(*renewed, {}, IfUnsaved::keepForThisRun);
    } else if (rejectsToken(answer)) {
        log("the refresh was rejected with status {}; signing out", answer.status);
        signOut();
    }
    finishRefresh(renewed);
}

void AuthService::finishRefresh(const SessionResult& result)
{
    // The list is emptied before the first waiter is told. A waiter that asks for another refresh
    // therefore starts a new request, and does not alter the list being walked.
    for (const Callback<SessionResult>& waiter : std::exchange(m_refreshWaiters, {}))
        notify(waiter, result);
}

void AuthService::ensureValidSession(Callback<bool> completion)
{
    // Reads the store again rather than the refresh result, so a sign-in that replaced the session
    // meanwhile still counts as valid.
    const auto report = [this, completion] { notify(completion, storedSessionState() == SessionState::valid); };
    if (storedSessionState() == SessionState::expiredWithRefreshToken)
        refreshSession([report](const SessionResult&) { report(); });
    else
        m_environment.scheduler.post(m_lifetime.guard(report));
}

} // namespace tavelin
