// Proof key for code exchange (RFC 7636): ties the code in a sign-in callback to the installation that asked for it.
#pragma once

#include <QString>

namespace tavelin::pkce {

inline constexpr auto challengeMethod = "s256";

/// A new secret.
QString makeVerifier();
QString challenge(const QString& verifier);

} // namespace tavelin::pkce
