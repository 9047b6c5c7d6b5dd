/*
 * Turns the sign-in service's HTTP answers into sessions, sign-up outcomes and errors. The
 * functions are pure: they store nothing, and the caller passes in the current time. signUpOutcome
 * builds on grantedSession, which in turn leaves error statuses to authFailure.
 */
#include "backend/AuthAnswers.h"

#include "base/Json.h"
#include "base/Text.h"

namespace tavelin {
namespace {

// An unparsable body becomes a default value, so callers look up keys without a separate check for
// broken JSON.
json::Value bodyOf(const HttpResponse& answer)
{
    return json::parse(answer.body).value_or(json::Value());
}

// The order of the keys is their priority, and a blank text counts as missing: for {"msg": " ",
// "message": "Busy"} the keys "msg", "message" give "Busy".
std::optional<QString> firstText(const json::Value& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (const auto found = json::member<QString>(object, key); found && !text::isBlank(*found))
            return found;
    }
    return std::nullopt;
}

std::optional<QString> userText(const json::Value& body, const char* key)
{
    return firstText(json::member<json::Value>(body, "user").value_or(json::Value()), {key});
}

/// The lifetime comes first because it holds however wrong this machine's clock is.
std::optional<Date> expiry(const json::Value& body, Date now)
{
    if (const auto lifetime = json::member<double>(body, "expires_in"))
        return now + Seconds(*lifetime);
    // Used only when no lifetime was sent. With neither value the expiry stays unknown.
    if (const auto unixTime = json::member<double>(body, "expires_at"))
        return Date::fromUnixTime(Seconds(*unixTime));
    return std::nullopt;
}

} // namespace

SessionResult grantedSession(const HttpResponse& answer, Date now)
{
    if (!answer.isSuccess())
        return std::unexpected(authFailure(answer));

    const json::Value body = bodyOf(answer);
    const std::optional<QString> accessToken = firstText(body, {"access_token"});
    // A success status alone is not enough: without a token there is no session. signUpOutcome
    // relies on this to recognize a sign-up that still awaits confirmation.
    if (!accessToken)
        return std::unexpected(OrvelServiceError::Auth{"登录响应解析失败"});
    return SupabaseSession{.accessToken = *accessToken,
                           .refreshToken = firstText(body, {"refresh_token"}),
                           .tokenType = firstText(body, {"token_type"}).value_or("bearer"),
                           .email = userText(body, "email"),
                           .userID = userText(body, "id"),
                           .expiresAt = expiry(body, now)};
}

OrvelServiceError authFailure(const HttpResponse& answer)
{
    const json::Value body = bodyOf(answer);
    // The "error" key serves twice, as a code here and as the last resort for the message below:
    // {"error": "invalid_grant"} yields that text for both.
    const QString code = firstText(body, {"error_code", "error"}).value_or("");
    const QString message = firstText(body, {"error_description", "msg", "message", "error"}).value_or("请求失败");
    if (code.contains("email_not_confirmed", Qt::CaseInsensitive)
        || message.contains("not confirmed", Qt::CaseInsensitive))
        return OrvelServiceError::EmailNotConfirmed{};
    return OrvelServiceError::Server{answer.status, message};
}

bool rejectsToken(const HttpResponse& answer)
{
    // The body must be a JSON object as well: a 403 with an HTML page gives false, and so does a
    // 429 with any body.
    return (answer.status == 400 || answer.status == 401 || answer.status == 403) && bodyOf(answer).is_object();
}

SignUpResult signUpOutcome(const HttpResponse& answer, const QString& submittedEmail, Date now)
{
    const auto session = grantedSession(answer, now);
    if (session)
        return SignUpSignedIn{*session};

    const json::Value body = bodyOf(answer);
    // Only a successful JSON object without a token means that confirmation is pending. Anything
    // else keeps the error that grantedSession found.
    if (!answer.isSuccess() || !body.is_object())
        return std::unexpected(session.error());
    // Without a session the service may answer with the bare user.
    const QString bareEmail = firstText(body, {"email"}).value_or(submittedEmail);
    // The nested user's address wins, then the one at the top level, then what the user typed.
    return SignUpNeedsConfirmation{userText(body, "email").value_or(bareEmail)};
}

} // namespace tavelin
