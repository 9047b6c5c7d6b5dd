// The whole local backend: its services, and which path leads to which.
#pragma once

#include "base/EventLoopScheduler.h"
#include "platform/NetworkURLSession.h"
#include "tools/backend/DatabaseWorker.h"
#include "tools/backend/Functions.h"
#include "tools/backend/Options.h"
#include "tools/backend/Releases.h"
#include "tools/backend/Tables.h"
#include "tools/backend/WebServer.h"

namespace tavelin::server {

class Backend {
public:
    /// Throws `std::runtime_error` when the data folder cannot be used.
    explicit Backend(const Options& options);

    std::expected<quint16, QString> listen(quint16 port) { return m_server.start(port); }

private:
    /// Before the body is read.
    Checked<void> admitBody(const Request& head, qint64 length) const;
    void route(const Request& request, const Reply& reply);
    void serveTable(const QString& table, const Request& request, const Reply& reply);
    void openStream(const Request& request, QWebSocket& socket);

    EventLoopScheduler m_scheduler;
    NetworkURLSession m_session{m_scheduler, URLSessionConfiguration::standard()};
    QString m_publishableKey;
    /// Only read here; the workers write.
    Database m_database;
    Tables m_tables{m_database};
    Accounts m_accounts;
    /// Sign-in and the usage, apart from the tables, so that neither waits for the other's long requests.
    DatabaseWorker m_accountsWorker;
    DatabaseWorker m_tablesWorker;
    UsageLedger m_usage;
    std::unique_ptr<Recognizer> m_recognizer;
    LanguageModel m_languageModel;
    Functions m_functions;
    Releases m_releases;
    WebServer m_server;
};

} // namespace tavelin::server
