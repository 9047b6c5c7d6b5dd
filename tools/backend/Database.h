// The backend's one SQLite file.
#pragma once

#include <QSqlDatabase>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace tavelin::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Every failure throws a `DatabaseError`, which the request that met it answers with a 500.
class Database {
public:
    using Row = QVariantList;

    /// Creates the file and its tables when they are missing.
    explicit Database(const QString& path);

    /// The statement is a literal; whatever came from outside goes in as a value.
    std::vector<Row> run(const char* statement, const QVariantList& values = {});

private:
    QSqlDatabase m_connection;
};

} // namespace tavelin::server
