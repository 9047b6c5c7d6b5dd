#include "tools/backend/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tavelin::server {

Database::Database(const QString& path)
    : m_connection(QSqlDatabase::addDatabase("QSQLITE"))
{
    m_connection.setDatabaseName(path);
    if (!m_connection.open())
        throw DatabaseError(m_connection.lastError().text().toStdString());
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = NORMAL");
    run("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT UNIQUE, salt BLOB, password_hash BLOB)");
    run("CREATE TABLE IF NOT EXISTS tokens (digest BLOB PRIMARY KEY, kind TEXT, user_id TEXT, expires_at REAL)");
    run("CREATE TABLE IF NOT EXISTS table_rows (name TEXT, user_id TEXT, id TEXT, columns TEXT,"
        " PRIMARY KEY (name, user_id, id))");
    run("CREATE TABLE IF NOT EXISTS usage (caller TEXT, window_start TEXT, resource TEXT, used REAL,"
        " PRIMARY KEY (caller, window_start, resource))");
}

std::vector<Database::Row> Database::run(const char* statement, const QVariantList& values)
{
    QSqlQuery query(m_connection);
    query.setForwardOnly(true);
    const bool prepared = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!prepared || !query.exec())
        throw DatabaseError(query.lastError().text().toStdString());

    std::vector<Row> rows;
    while (query.next()) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < query.record().count(); ++column)
            row.append(query.value(column));
    }
    return rows;
}

} // namespace tavelin::server
