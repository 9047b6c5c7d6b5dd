/*
 * Makes the random verifier and derives its challenge, the URL-style Base64 of its SHA-256 hash.
 */
#include "backend/Pkce.h"

#include "base/Token.h"

#include <QCryptographicHash>

namespace tavelin::pkce {

QString makeVerifier()
{
    return randomToken();
}

QString challenge(const QString& verifier)
{
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

} // namespace tavelin::pkce
