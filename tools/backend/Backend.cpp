/*
 * Builds the parts of the local backend and directs each HTTP request or WebSocket to the one that
 * answers it. Speech functions are called directly, while sign-in and table requests are handed to
 * two separate database workers. The listener has a database connection of its own, with which it
 * identifies callers before anything is queued. It shares the database path, the publishable key
 * and the token lifetimes with both workers, so a token issued by one is known to the others.
 */
#include "tools/backend/Backend.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Token.h"
#include "tools/backend/RemoteRecognizer.h"
#include "tools/backend/SpeechStream.h"
#include "tools/backend/SphinxRecognizer.h"
#include "tools/backend/WebPages.h"
#include "update/Version.h"

#include <QCoreApplication>

namespace tavelin::server {
namespace {

constexpr Logger log{"Backend"};

// The key is kept in the data folder so that clients configured with it still work after a
// restart. A missing or blank file gets a new key.
QString loadOrMakePublishableKey(const QString& dataFolder)
{
    const QString path = dataFolder + "/publishable-key";
    if (const QByteArray stored = readFile(path).value_or(QByteArray()).trimmed(); !stored.isEmpty())
        return QString::fromUtf8(stored);
    QString key = "local_" + randomToken();
    // Thrown out of the Backend constructor: a key that could not be saved would be a different
    // one at the next start.
    if (const auto written = writePrivateFile(path, key.toUtf8()); !written)
        throw std::runtime_error(format("cannot write {}: {}", path, written.error()).toStdString());
    return key;
}

std::unique_ptr<Recognizer> makeRecognizer(const Options& options, Scheduler& scheduler, URLSession& session)
{
    if (options.recognizer)
        return std::make_unique<RemoteRecognizer>(session, *options.recognizer);
    return std::make_unique<SphinxRecognizer>(scheduler);
}

QString databasePath(const Options& options)
{
    return options.dataFolder + "/backend.sqlite";
}

TokenLifetimes lifetimesOf(const Options& options)
{
    return {.access = options.tokenLifetime, .reuseWindow = options.refreshReuseWindow};
}

// Both workers and the listener's own Accounts must agree on the key and the lifetimes, or one
// would refuse what another accepts.
DatabaseWorker::Settings workerSettings(const Options& options, const Clock& clock, const QString& publishableKey)
{
    return {.path = databasePath(options),
            .clock = clock,
            .publishableKey = publishableKey,
            .lifetimes = lifetimesOf(options)};
}

// Gives what follows the prefix: "/auth/v1/token" below "/auth/v1/" is "token". A path equal to
// the prefix gives an empty string, which still counts as found.
std::optional<QString> below(const QString& prefix, const QString& path)
{
    return path.startsWith(prefix) ? std::optional(path.sliced(prefix.size())) : std::nullopt;
}

} // namespace

// Members are initialised in the order in which the class declares them, not the order written
// here. The key, the database and the recognizer have to be declared before the members that are
// built from them.
Backend::Backend(const Options& options)
    : m_publishableKey(loadOrMakePublishableKey(options.dataFolder))
    , m_database(databasePath(options), "listener")
    , m_accounts(m_database, m_tables, m_scheduler, m_publishableKey, lifetimesOf(options))
    , m_accountsWorker("tavelin.backend.accounts", m_scheduler, workerSettings(options, m_scheduler, m_publishableKey))
    , m_tablesWorker("tavelin.backend.tables", m_scheduler, workerSettings(options, m_scheduler, m_publishableKey))
    , m_usage(m_database, m_accountsWorker, m_scheduler, options.allowances)
    , m_recognizer(makeRecognizer(options, m_scheduler, m_session))
    , m_languageModel(m_session, m_scheduler, options.languageModel)
    , m_functions(m_scheduler, *m_recognizer, m_languageModel, m_usage, options.acceptsOgg)
    // The backend is built with the application, so it has the same compiled version.
    , m_releases(options.releasesFolder, currentAppVersion(BuildValues::load(QCoreApplication::applicationFilePath())))
    , m_server(options.deadlines, [this](const Request& head, qint64 length) { return admitBody(head, length); })
{
    // Catches database failures of the work done directly in route, such as looking up a token.
    // The details go to the log, and the client gets a general answer.
    m_server.onRequest = [this](const Request& request, const Reply& reply) {
        try {
            route(request, reply);
        } catch (const DatabaseError& error) {
            log("{} failed: {}", request.path, error.what());
            reply(databaseFailure());
        }
    };
    // A socket has no reply to send, so a failure is told through the stream's own refusal.
    m_server.onWebSocket = [this](const Request& request, QWebSocket& socket) {
        try {
            openStream(request, socket);
        } catch (const DatabaseError& error) {
            SpeechStream::refuse(socket, error.what());
        }
    };
}

// Judges a request by its head and announced length, before the body is received.
Checked<void> Backend::admitBody(const Request& head, qint64 length) const
{
    // Every path that takes a body wants the key, so a client without it sends none.
    if (const Checked<void> admitted = m_accounts.admit(head); !admitted)
        return admitted;
    // Otherwise the whole of it would be received only to be refused.
    if (head.method == "POST" && below("/rest/v1/", head.path) && length > Tables::largestUpsert)
        return std::unexpected(tooLarge());
    return {};
}

void Backend::route(const Request& request, const Reply& reply)
{
    // Signed-out callers get through to the functions too: identify refuses a bad key or token,
    // not a missing user.
    if (const auto function = below("/functions/v1/", request.path)) {
        if (const Checked<Caller> caller = m_accounts.identify(request))
            m_functions.call(*function, *caller, request, reply);
        else
            reply(caller.error());
    } else if (const auto operation = below("/auth/v1/", request.path)) {
        // Hashing a password takes a while, and signing in writes. Nobody is known yet: the requests for one e-mail
        // address or one refresh token are done in the order in which they came, and take turns with the others.
        const Checked<QString> caller = m_accounts.callerOf(*operation, request);
        // A refresh token that is unknown or has expired is answered here, without a place in the
        // worker's queue.
        if (!caller)
            return reply(caller.error());
        // The work holds copies of the operation and the request, because it may run after this
        // method has returned.
        m_accountsWorker.answer(
            {.lane = Accounts::laneOf(*operation, request), .caller = *caller}, request,
            [operation = *operation, request](DatabaseWorker::Services& services) {
                // Uses the Accounts that the worker supplies, not m_accounts, which works on the
                // listener's connection.
                return services.accounts.handle(operation, request);
            },
            reply);
    } else if (const auto table = below("/rest/v1/", request.path)) {
        serveTable(*table, request, reply);
    } else if (auto release = m_releases.answer(request.path)) {
        // Tried after the API prefixes, so a release cannot take the place of one of their paths.
        reply(std::move(*release));
    } else {
        reply(request.path == "/health" ? jsonResponse({{"status", "ok"}}) : webPage(request.path));
    }
}

void Backend::serveTable(const QString& table, const Request& request, const Reply& reply)
{
    const Checked<Caller> caller = m_accounts.identify(request);
    // Stricter than the functions: a valid key without a signed-in user is not enough for the
    // tables.
    if (!caller)
        return reply(caller.error());
    if (!caller->userID)
        return reply(refusal(401, "auth_required", "Sign in first."));
    // The user comes from the access token and not from anything the request says about itself.
    // The same ID names the caller, so one user's requests wait behind each other.
    m_tablesWorker.answer(
        {.caller = *caller->userID}, request,
        [table, userID = *caller->userID, request](DatabaseWorker::Services& services) {
            return services.tables.handle(table, userID, request);
        },
        reply);
}

void Backend::openStream(const Request& request, QWebSocket& socket)
{
    // Identified first but reported second: a wrong path is named even when the token is bad as
    // well.
    const Checked<Caller> caller = m_accounts.identify(request);
    if (request.path != "/functions/v1/realtime-asr")
        SpeechStream::refuse(socket, "No such function.");
    else if (!caller)
        SpeechStream::refuse(socket, QString::fromUtf8(caller.error().body));
    else if (!m_usage.check(*caller, Resource::asr))
        SpeechStream::refuse(socket, "quota_exceeded");
    else
        new SpeechStream(socket, *m_recognizer, m_usage, *caller);
}

} // namespace tavelin::server
