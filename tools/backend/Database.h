// The backend's one SQLite file.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace tavelin::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Every failure throws a `DatabaseError`, which the request that met it answers with a 500.
class Database {
public:
    using Row = QVariantList;

    /// Creates the file and its tables when they are missing. Each connection of the process has a name of its own, and
    /// belongs to the thread that opens it.
    Database(const QString& path, const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// The statement is a literal; whatever came from outside goes in as a value.
    std::vector<Row> run(const char* statement, const QVariantList& values = {});

    /// Keeps all that the work changed, or nothing when it throws. Many statements in one transaction take a
    /// fraction of the time that they take one by one.
    void inTransaction(const std::function<void()>& work);

private:
    QSqlDatabase m_connection;
    /// Prepared once for each literal.
    std::unordered_map<const char*, QSqlQuery> m_statements;
};

} // namespace tavelin::server
