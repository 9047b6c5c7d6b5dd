/*
 * Answers sign-up, sign-in and refresh from the users and tokens tables, and finds the user behind
 * a request. handle() checks the key, the method and the body before it picks an operation; those
 * that succeed end in openSession, inside one transaction. Access and refresh tokens share the
 * tokens table, told apart by kind and tied together by family. laneOf and callerOf answer nothing
 * themselves: they sort a request for queueing before handle() gets it.
 */
#include "tools/backend/Accounts.h"

#include "base/Numbers.h"
#include "base/Regex.h"
#include "base/Text.h"
#include "base/Token.h"
#include "tools/backend/Tables.h"
#include "tools/backend/WebPages.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace tavelin::server {
namespace {

/// Also how long a used one is remembered, so that its reuse is recognised.
constexpr Seconds refreshTokenLifetime = 24h * 365;
// The refusal in signUp spells this number out, so the two have to change together.
constexpr qsizetype shortestPassword = 6;

QByteArray passwordHash(const QString& password, const QByteArray& salt)
{
    // Not stored beside the hash: with another number, the passwords already in the users table
    // would no longer match.
    constexpr int rounds = 210'000;
    const QByteArray bytes = password.toUtf8();
    QByteArray hash(64, '\0');
    // OpenSSL reports success as 1. Without the throw, a failure would pass the zero-filled buffer
    // on as a hash.
    if (!PKCS5_PBKDF2_HMAC(bytes.constData(), static_cast<int>(bytes.size()),
                           reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                           rounds, EVP_sha512(), static_cast<int>(hash.size()),
                           reinterpret_cast<unsigned char*>(hash.data())))
        throw std::runtime_error("cannot hash a password");
    return hash;
}

bool isSameSecret(const QByteArray& a, const QByteArray& b)
{
    // CRYPTO_memcmp takes the same time wherever the bytes differ. It reads one length from both
    // sides, so the sizes have to be compared first.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

/// Only digests are stored, so the database file signs nobody in.
QByteArray digestOf(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

/// Only the holder of the token that a successor was made from can read it back; the same call undoes it. A token
/// has one successor, so no key is used twice.
QByteArray sealed(QByteArray successor, const QString& token)
{
    // The prefix and the other hash function keep this key apart from digestOf(token), which is
    // stored in the same row as the sealed successor.
    const QByteArray key = QCryptographicHash::hash("successor:" + token.toUtf8(), QCryptographicHash::Sha512);
    for (qsizetype index = 0; index < successor.size(); ++index)
        successor[index] = static_cast<char>(successor[index] ^ key[index % key.size()]);
    return successor;
}

Response authError(int status, const char* code, const char* message)
{
    return jsonResponse({{"code", status}, {"error_code", code}, {"msg", message}}, status);
}

QString textOf(const json::Value& body, const char* key)
{
    // A missing member becomes an empty string, which the later checks refuse: it fits no e-mail
    // form and is too short for a password.
    return json::member<QString>(body, key).value_or(QString());
}

QString emailOf(const json::Value& body)
{
    return textOf(body, "email").trimmed().toLower();
}

// Shared by callerOf and refreshWith, so a client gets the same answer whether its token fails
// before the queue or after it.
Response refreshTokenNotFound()
{
    return authError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
}

} // namespace

// The database, the tables and the clock are held by reference and have to outlive this object.
Accounts::Accounts(Database& database, Tables& tables, const Clock& clock, QString publishableKey,
                   TokenLifetimes lifetimes)
    : m_database(database)
    , m_tables(tables)
    , m_clock(clock)
    , m_publishableKey(std::move(publishableKey))
    , m_lifetimes(lifetimes)
{
}

Checked<void> Accounts::admit(const Request& request) const
{
    if (!isSameSecret(request.header("apikey"), m_publishableKey.toUtf8()))
        return std::unexpected(refusal(401, "invalid_api_key", "Invalid API key"));
    return {};
}

Checked<Caller> Accounts::identify(const Request& request)
{
    if (const Checked<void> admitted = admit(request); !admitted)
        return std::unexpected(admitted.error());
    Caller caller{.installID = QString::fromUtf8(request.header("x-tavelin-install-id"))};
    const QString authorization = QString::fromUtf8(request.header("authorization"));
    const QString bearer = "Bearer ";
    // The publishable key sent as a bearer token means signed out, not an unknown token; the
    // caller then has an install ID and no user.
    if (authorization.isEmpty() || authorization == bearer + m_publishableKey)
        return caller;
    if (authorization.startsWith(bearer))
        caller.userID = ownerOf("access", authorization.sliced(bearer.size()));
    // Also reached by a header of another scheme: "Basic abc" never sets a user, and is refused
    // rather than taken for signed out.
    if (!caller.userID)
        return std::unexpected(refusal(401, "invalid_jwt", "The access token is unknown or has expired.", "detail"));
    return caller;
}

QString Accounts::laneOf(const QString& operation, const Request& request)
{
    // Judged by the operation and the query alone, so a sign-up that handle() refuses before
    // hashing still takes its turn in this lane.
    const bool hashes =
        operation == "signup" || (operation == "token" && request.query.queryItemValue("grant_type") == "password");
    return hashes ? "password" : "";
}

// Gives a name to queue under, an empty name for requests that need no place of their own, or a
// refusal to send at once. The name for a password holds its digest and not the password itself.
Checked<QString> Accounts::callerOf(const QString& operation, const Request& request)
{
    const json::Value body = request.jsonBody();
    // What is refused before it is known to be a sign-in or a refresh is refused on the worker, as it always was.
    if (!admit(request) || request.method != "POST" || !body.is_object())
        return QString();
    // By the password too: tries of one wrong password, sent again as fast as they are answered, would otherwise
    // take every place that her address has, and keep its owner from signing in for as long as they go on.
    if (laneOf(operation, request) == "password")
        return emailOf(body) + '\n' + QString::fromLatin1(digestOf(textOf(body, "password")).toBase64());
    if (operation != "token" || request.query.queryItemValue("grant_type") != "refresh_token")
        return QString();
    const QString token = textOf(body, "refresh_token");
    // A used refresh token still passes here, because its row stays until it expires or its family
    // is deleted. refreshWith needs that row to tell a repeat from an unknown token.
    if (!ownerOf("refresh", token))
        return std::unexpected(refreshTokenNotFound());
    return token;
}

Response Accounts::handle(const QString& operation, const Request& request)
{
    // A browser asks for this one, and sends no key: the user reads the answer there.
    if (operation == "authorize") {
        return htmlPage("Browser sign-in",
                        "The local backend has no browser sign-in. Close this page, and sign in to Tavelin with an "
                        "email and password.",
                        400);
    }
    // Comes before the method and the body are looked at, so a client without the key learns
    // nothing else about its request.
    if (const Checked<void> admitted = admit(request); !admitted)
        return admitted.error();
    if (request.method != "POST")
        return authError(405, "method_not_allowed", "Use POST.");

    const json::Value body = request.jsonBody();
    if (!body.is_object())
        return authError(400, "bad_json", "The body is not a JSON object.");
    if (operation == "signup")
        return signUp(body);
    if (operation == "recover")
        return authError(400, "email_provider_disabled", "The local backend cannot send mail.");
    if (operation != "token")
        return authError(404, "not_found", "No such operation.");

    const QString grant = request.query.queryItemValue("grant_type");
    if (grant == "password")
        return signIn(body);
    if (grant == "refresh_token")
        return refresh(body);
    if (grant == "pkce")
        return authError(404, "flow_state_not_found", "The local backend has no browser sign-in.");
    return authError(400, "validation_failed", "Unsupported grant type.");
}

Response Accounts::signUp(const json::Value& body)
{
    // Must match the whole address: exactly one @, no white space, 1 to 64 characters before it
    // and 1 to 255 after. "a@b" passes, "a@b@c" does not.
    static const Regex emailForm(R"(\A[^@\s]{1,64}@[^@\s]{1,255}\z)");
    const QString email = emailOf(body);
    const QString password = textOf(body, "password");
    if (!emailForm.isFoundIn(email))
        return authError(400, "validation_failed", "Unable to validate email address: invalid format");
    if (text::length(password) < shortestPassword)
        return authError(422, "weak_password", "Password should be at least 6 characters.");
    // Looked up before hashing, so a taken address does not cost the 210,000 rounds.
    if (!m_database.run("SELECT id FROM users WHERE email = ?", {email}).empty())
        return authError(422, "user_already_exists", "User already registered");

    const QString userID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray salt = randomToken().toLatin1();
    // Hashed outside inOneWrite, so that the write lock is not held for as long as the hash takes.
    const QByteArray hash = passwordHash(password, salt);
    return inOneWrite([&] {
        // The profile, the user and the first tokens are written together. The user row has to
        // come before openSession, which reads the e-mail address back from it.
        m_tables.createProfile(userID);
        m_database.run("INSERT INTO users VALUES (?, ?, ?, ?)", {userID, email, salt, hash});
        return openSession(userID);
    });
}

Response Accounts::signIn(const json::Value& body)
{
    // An unknown address and a wrong password get the same answer. The stored salt goes back into
    // passwordHash, which then gives the stored hash for the right password.
    const auto users = m_database.run("SELECT id, salt, password_hash FROM users WHERE email = ?", {emailOf(body)});
    if (users.empty()
        || !isSameSecret(passwordHash(textOf(body, "password"), users[0][1].toByteArray()), users[0][2].toByteArray()))
        return authError(400, "invalid_credentials", "Invalid login credentials");
    return inOneWrite([&] { return openSession(users[0][0].toString()); });
}

Response Accounts::refresh(const json::Value& body)
{
    // The lookup and the update in refreshWith belong in one transaction: apart, two requests with
    // one token could both find it unused and each make a successor.
    return inOneWrite([&] { return refreshWith(textOf(body, "refresh_token")); });
}

// Exchanges a refresh token in one of three ways: a first use makes a successor, a repeat within
// the window gives that successor again, and a later repeat ends the session. With a window of 10
// seconds, a token used at 1000 can be repeated at 1009.9, but at 1010 its family is deleted.
Response Accounts::refreshWith(const QString& token)
{
    const double now = m_clock.now().unixTime().count();
    const auto found = m_database.run("SELECT user_id, family, successor, reusable_until FROM tokens"
                                      " WHERE digest = ? AND kind = 'refresh' AND expires_at > ?",
                                      {digestOf(token), now});
    const Response notFound = refreshTokenNotFound();
    if (found.empty())
        return notFound;
    const QString userID = found[0][0].toString();
    const QString family = found[0][1].toString();

    // No successor means that the token was never used.
    if (found[0][2].isNull()) {
        const QString successor = issueToken("refresh", userID, family, refreshTokenLifetime);
        // The row is marked and not deleted, so that a repeat can be recognised. The successor's
        // own row holds just a digest, so this sealed copy is the one it can be read back from.
        m_database.run("UPDATE tokens SET successor = ?, reusable_until = ? WHERE digest = ?",
                       {sealed(successor.toLatin1(), token), now + m_lifetimes.reuseWindow.count(), digestOf(token)});
        return openSession(userID, family, successor);
    }
    // A client that never got the answer to its refresh tries again: it gets the same session.
    if (now < found[0][3].toDouble()) {
        const QString successor = QString::fromLatin1(sealed(found[0][2].toByteArray(), token));
        // The refresh token is the same as in the first answer, but the access token is newly
        // issued.
        return ownerOf("refresh", successor) ? openSession(userID, family, successor) : notFound;
    }
    // Both kinds of token carry the family, so access ends at once too. The refusal is returned
    // and not thrown, because an exception would undo the deletion with the transaction.
    m_database.run("DELETE FROM tokens WHERE family = ?", {family});
    return authError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
}

Response Accounts::inOneWrite(const std::function<Response()>& write)
{
    Response answer;
    // The answer leaves the transaction through a captured variable; an exception from the write
    // passes on to the caller.
    m_database.inTransaction([&] { answer = write(); });
    return answer;
}

Response Accounts::openSession(const QString& userID)
{
    // Each sign-in starts a family of its own, so a token reused in one session does not end the
    // user's other sessions.
    const QString family = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return openSession(userID, family, issueToken("refresh", userID, family, refreshTokenLifetime));
}

Response Accounts::openSession(const QString& userID, const QString& family, const QString& refreshToken)
{
    // Clears the expired tokens of all users, not just this one. The callers are already inside a
    // write transaction, so it needs no lock of its own.
    m_database.run("DELETE FROM tokens WHERE expires_at <= ?", {m_clock.now().unixTime().count()});
    const QString email = m_database.run("SELECT email FROM users WHERE id = ?", {userID}).at(0).at(0).toString();
    // The end is given both as a duration and as Unix time: 3600 seconds issued at 1000 give
    // expires_in 3600 and expires_at 4600.
    const Seconds lifetime = m_lifetimes.access;
    return jsonResponse({{"access_token", issueToken("access", userID, family, lifetime).toStdString()},
                         {"token_type", "bearer"},
                         {"expires_in", clampedCast(lifetime.count())},
                         {"expires_at", clampedCast<qint64>((m_clock.now() + lifetime).unixTime().count())},
                         {"refresh_token", refreshToken.toStdString()},
                         {"user", {{"id", userID.toStdString()}, {"email", email.toStdString()}}}});
}

// The returned string is the one plain copy of the token, since the row gets its digest. The
// successor is left unset, which marks a refresh token as unused.
QString Accounts::issueToken(const QString& kind, const QString& userID, const QString& family, Seconds lifetime)
{
    QString token = randomToken();
    m_database.run("INSERT INTO tokens (digest, kind, user_id, expires_at, family) VALUES (?, ?, ?, ?, ?)",
                   {digestOf(token), kind, userID, (m_clock.now() + lifetime).unixTime().count(), family});
    return token;
}

std::optional<QString> Accounts::ownerOf(const QString& kind, const QString& token)
{
    // The kind keeps a refresh token from passing as an access token. A token that expires at 4600
    // has no owner from 4600 on, which agrees with the clean-up in openSession.
    const auto owners = m_database.run("SELECT user_id FROM tokens WHERE digest = ? AND kind = ? AND expires_at > ?",
                                       {digestOf(token), kind, m_clock.now().unixTime().count()});
    return owners.empty() ? std::nullopt : std::optional(owners[0][0].toString());
}

} // namespace tavelin::server
