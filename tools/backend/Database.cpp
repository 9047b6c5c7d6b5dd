/*
 * Opens one SQLite connection, brings its tables up to the layout that the rest of the backend
 * uses, and runs statements on it. The setup, the transactions and the callers' own statements go
 * through `run`, which keeps what it has prepared and hands the rows back as plain values. A
 * failure to open, prepare or execute becomes a `DatabaseError`, and `inTransaction` relies on
 * that exception to roll back.
 */
#include "tools/backend/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tavelin::server {

Database::Database(const QString& path, const QString& connectionName)
    : m_connection(QSqlDatabase::addDatabase("QSQLITE", connectionName))
{
    m_connection.setDatabaseName(path);
    if (!m_connection.open())
        throw DatabaseError(m_connection.lastError().text().toStdString());
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = NORMAL");
    run("PRAGMA cache_size = -32768"); // KiB: a large upsert stays in memory until it is committed.
    run("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, email TEXT UNIQUE, salt BLOB, password_hash BLOB)");
    run("CREATE TABLE IF NOT EXISTS tokens (digest BLOB PRIMARY KEY, kind TEXT, user_id TEXT, expires_at REAL,"
        " family TEXT, successor BLOB, reusable_until REAL)");
    // `family` alone stands for all three columns, so they must be added together or not at all.
    if (run("SELECT 1 FROM pragma_table_info('tokens') WHERE name = 'family'").empty()) {
        inTransaction([this] {
            run("ALTER TABLE tokens ADD COLUMN family TEXT");
            run("ALTER TABLE tokens ADD COLUMN successor BLOB");
            run("ALTER TABLE tokens ADD COLUMN reusable_until REAL");
            // The digest is the primary key, so each token stored so far becomes a family of its
            // own.
            run("UPDATE tokens SET family = hex(digest)");
        });
    }
    run("CREATE TABLE IF NOT EXISTS table_rows (name TEXT, user_id TEXT, id TEXT, columns TEXT,"
        " PRIMARY KEY (name, user_id, id))");
    run("CREATE TABLE IF NOT EXISTS usage (caller TEXT, window_start TEXT, resource TEXT, used REAL,"
        " PRIMARY KEY (caller, window_start, resource))");
}

Database::~Database()
{
    const QString name = m_connection.connectionName();
    // Qt wants no query or handle left on a connection when it is removed. That is why the name is
    // read first and the handle replaced last.
    m_statements.clear();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::vector<Database::Row> Database::run(const char* statement, const QVariantList& values)
{
    // The key is the pointer, not the text: a statement must live as long as this object, and must
    // not be built in a buffer that is used again.
    auto [found, isNew] = m_statements.try_emplace(statement, m_connection);
    QSqlQuery& query = found->second;
    if (isNew) {
        query.setForwardOnly(true);
        if (!query.prepare(statement)) {
            const QString error = query.lastError().text();
            // Left in the map, it would pass for a prepared statement at the next call.
            m_statements.erase(found);
            throw DatabaseError(error.toStdString());
        }
    }
    for (int index = 0; index < values.size(); ++index)
        query.bindValue(index, values[index]);
    if (!query.exec())
        throw DatabaseError(query.lastError().text().toStdString());

    std::vector<Row> rows;
    const int columns = query.record().count();
    while (query.next()) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            row.append(query.value(column));
    }
    // Ends the read but keeps the statement prepared, so that no open cursor holds an old
    // snapshot.
    query.finish();
    return rows;
}

void Database::inTransaction(const std::function<void()>& work)
{
    // Taking the lock only at the first write would fail at once, without waiting, when another connection has written
    // since this one's first read.
    run("BEGIN IMMEDIATE");
    // A `BEGIN` that fails has nothing to roll back, so it stays outside; a `COMMIT` that fails is
    // rolled back like the work. SQLite refuses a `BEGIN` inside a transaction, so the work must
    // not call this method again.
    try {
        work();
        run("COMMIT");
    } catch (...) {
        run("ROLLBACK");
        throw;
    }
}

} // namespace tavelin::server
