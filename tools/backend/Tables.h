// The REST tables. A row is kept as the JSON object that its owner sent, and only its owner ever sees it.
#pragma once

#include "tools/backend/Database.h"
#include "tools/backend/Exchange.h"

namespace tavelin::server {

class Tables {
public:
    /// The program sends one row at a time: a dictionary term, or a history item of a few KiB, more when it holds a
    /// long selection. Rows of bare ids up to this size keep the worker busy for about two seconds, and every other
    /// user's tables wait for it.
    static constexpr qsizetype largestUpsert = qsizetype{4} << 20;

    explicit Tables(Database& database);

    /// Answers "/rest/v1/<table>" for a signed-in user.
    Response handle(const QString& table, const QString& userID, const Request& request);

    void createProfile(const QString& userID);

private:
    struct Scope {
        QString table;
        QString userID;
    };

    Response select(const Scope& scope, const QUrlQuery& query);
    Response upsert(const Scope& scope, const Request& request);
    Response remove(const Scope& scope, const QUrlQuery& query);
    /// In the order in which they are stored.
    Checked<void> forEachRowMatching(const Scope& scope, const QUrlQuery& query,
                                     const std::function<void(const json::Value&)>& visit);
    std::optional<json::Value> find(const Scope& scope, const QString& id);
    void save(const Scope& scope, const QString& id, const json::Value& row);

    Database& m_database;
};

} // namespace tavelin::server
