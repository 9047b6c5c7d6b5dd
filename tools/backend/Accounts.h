// Sign-up, sign-in and refresh, and who a request comes from.
#pragma once

#include "tools/backend/Database.h"
#include "tools/backend/Exchange.h"

namespace tavelin::server {

class Tables;

struct Caller {
    std::optional<QString> userID; ///< Absent when signed out.
    QString installID;
};

struct TokenLifetimes {
    Seconds access{};
    /// A refresh token that was used already gives back, for this long, the one it was exchanged for; used after
    /// that, it is taken for stolen, and every token of its session stops working.
    Seconds reuseWindow{};

    bool operator==(const TokenLifetimes&) const = default;
};

class Accounts {
public:
    Accounts(Database& database, Tables& tables, const Clock& clock, QString publishableKey, TokenLifetimes lifetimes);

    /// Refuses a request without the publishable key.
    Checked<void> admit(const Request& request) const;
    /// Also refuses a bearer token that is unknown or has expired.
    Checked<Caller> identify(const Request& request);

    /// Which of the requests to "/auth/v1/<operation>" take turns with each other: those that hash a password take a
    /// while, and a refresh, which hashes nothing, should wait for one of them at the most.
    static QString laneOf(const QString& operation, const Request& request);
    /// Whose requests to "/auth/v1/<operation>" wait together, so that one who sends many waits behind their own alone:
    /// those for one e-mail address and password, or with one refresh token. A refresh with a token that is unknown or
    /// has expired is refused here, reading alone, rather than after the hashes of others.
    Checked<QString> callerOf(const QString& operation, const Request& request);
    /// Answers "/auth/v1/<operation>".
    Response handle(const QString& operation, const Request& request);

private:
    Response signUp(const json::Value& body);
    Response signIn(const json::Value& body);
    Response refresh(const json::Value& body);
    Response refreshWith(const QString& token);
    /// Takes the write lock once for all that the answer writes, rather than once for each row: under load each
    /// waits for the writer ahead of it. A failure leaves nothing half written.
    Response inOneWrite(const std::function<Response()>& write);
    /// A session is one family of tokens, each refresh token made from the one before it.
    Response openSession(const QString& userID, const QString& family, const QString& refreshToken);
    Response openSession(const QString& userID);
    QString issueToken(const QString& kind, const QString& userID, const QString& family, Seconds lifetime);
    std::optional<QString> ownerOf(const QString& kind, const QString& token);

    Database& m_database;
    Tables& m_tables;
    const Clock& m_clock;
    QString m_publishableKey;
    TokenLifetimes m_lifetimes;
};

} // namespace tavelin::server
