// Reads the answers of the sign-in service.
#pragma once

#include "model/Account.h"
#include "model/OrvelServiceError.h"
#include "platform/URLSession.h"

#include <expected>
#include <variant>

namespace tavelin {

struct SignUpNeedsConfirmation {
    QString email;
};
struct SignUpSignedIn {
    SupabaseSession session;
};
using SignUpOutcome = std::variant<SignUpNeedsConfirmation, SignUpSignedIn>;

using AuthResult = std::expected<void, OrvelServiceError>;
using SessionResult = std::expected<SupabaseSession, OrvelServiceError>;
using SignUpResult = std::expected<SignUpOutcome, OrvelServiceError>;

/// The session that the answer grants, or why it grants none.
SessionResult grantedSession(const HttpResponse& answer, Date now);

/// For an answer with an error status: `EmailNotConfirmed`, else `Server` with the answer's own text.
OrvelServiceError authFailure(const HttpResponse& answer);

/// Whether the service itself refused a token for good. A rate limit or a gateway's page says nothing about it.
bool rejectsToken(const HttpResponse& answer);

SignUpResult signUpOutcome(const HttpResponse& answer, const QString& submittedEmail, Date now);

} // namespace tavelin
