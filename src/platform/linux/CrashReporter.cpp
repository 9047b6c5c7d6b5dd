#include "platform/linux/CrashReporter.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Uuid.h"

#include <QDir>
#include <QRandomGenerator>
#include <sys/file.h>

namespace tavelin {
namespace {

constexpr Logger log{"CrashReporter"};
constexpr qsizetype maximumPendingReports = 20;

// A journal is one line of JSON about the run, then a line with its ending, then the frames of the stack.
constexpr auto cleanEnding = "exited";
constexpr auto unknownEnding = "vanished"; // Killed, or the power was cut.

struct Breadcrumb {
    QString time;
    QString request;
    std::optional<int> status; ///< Absent when the transfer broke.
    std::optional<int> milliseconds;

    static constexpr auto jsonFields()
    {
        using T = Breadcrumb;
        return json::Fields{json::field("time", &T::time), json::field("request", &T::request),
                            json::field("status", &T::status), json::field("milliseconds", &T::milliseconds)};
    }
};

/// A running instance holds the lock of its journal.
bool tryLock(const QFile& journal)
{
    return flock(journal.handle(), LOCK_EX | LOCK_NB) == 0;
}

/// Nothing for a damaged journal, or for a run that is not worth reporting.
std::optional<json::Value> reportOf(const QByteArray& journal, bool reportsEveryRun)
{
    QStringList lines = QString::fromUtf8(journal).split(u'\n', Qt::SkipEmptyParts);
    auto report = json::parse(lines.value(0).toUtf8());
    const QString ending = lines.value(1, unknownEnding);
    const bool crashed = ending != cleanEnding && ending != unknownEnding;
    if (!report || !report->is_object() || !(crashed || reportsEveryRun))
        return std::nullopt;

    QStringList stack;
    for (const QString& frame : lines.mid(2))
        stack.append(frame.section(u'/', -1));
    (*report)["ending"] = json::toValue(ending);
    (*report)["stack"] = json::toValue(stack);
    // What an ordinary run asked for is nobody's business, unless it was sampled.
    if (!crashed && json::member<bool>(*report, "traced") != true)
        report->erase("breadcrumbs");
    return *report;
}

} // namespace

struct CrashReporter::Run {
    QUuid id = QUuid::createUuid();
    QString release;
    QString environment;
    QString startedAt;
    bool traced = false;
    std::vector<Breadcrumb> breadcrumbs;

    static constexpr auto jsonFields()
    {
        using T = Run;
        return json::Fields{json::field("id", &T::id),
                            json::field("release", &T::release),
                            json::field("environment", &T::environment),
                            json::field("startedAt", &T::startedAt),
                            json::field("traced", &T::traced),
                            json::field("breadcrumbs", &T::breadcrumbs)};
    }
};

class CrashReporter::WatchedSession final : public URLSession {
public:
    WatchedSession(CrashReporter& reporter, URLSession& session)
        : m_reporter(reporter)
        , m_session(session)
    {
    }

    Cancellable send(HttpRequest request, Callback<HttpResult> completion) override
    {
        const QString address = request.url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        const QString name = format("{} {}", QString::fromLatin1(request.method), address);
        auto note = m_reporter.m_lifetime.guard(
            std::bind_front(&CrashReporter::noteRequest, &m_reporter, name, m_reporter.m_clock.now()));
        return m_session.send(std::move(request),
                              [note, completion = std::move(completion)](HttpResult result) mutable {
                                  note(result);
                                  notify(completion, std::move(result));
                              });
    }

private:
    CrashReporter& m_reporter;
    URLSession& m_session;
};

std::unique_ptr<CrashReporter> CrashReporter::startIfConfigured(const BuildValues& build, const Folders& folders,
                                                                const Clock& clock)
{
    const QString dsn = crashReportingDSN(build).value_or(QString());
    if (dsn.isEmpty())
        return nullptr;
    CrashReportingOptions options;
    configureCrashReporting(options, dsn, build);
    return std::make_unique<CrashReporter>(std::move(options), folders, clock);
}

CrashReporter::CrashReporter(CrashReportingOptions options, const Folders& folders, const Clock& clock)
    : m_options(std::move(options))
    , m_clock(clock)
    , m_folder(folders.applicationSupport + "/Tavelin/CrashReports")
    , m_run(std::make_unique<Run>(
          Run{.release = m_options.releaseName,
              .environment = m_options.environment,
              .startedAt = formatIso8601(clock.now()),
              .traced = QRandomGenerator::system()->generateDouble() < m_options.tracesSampleRate}))
    , m_journal(format("{}/{}.run", m_folder, uuidText(m_run->id)))
{
    if (!makePrivateFolder(m_folder)
        || !m_journal.open(QFile::WriteOnly | QFile::Append | QFile::Unbuffered,
                           QFile::ReadOwner | QFile::WriteOwner)) {
        log("crashes will not be reported: cannot write in {}", m_folder);
        return;
    }
    flock(m_journal.handle(), LOCK_EX);
    writeJournal();
    m_signals.emplace(m_journal.handle(), m_options.attachStackTraces);
}

CrashReporter::~CrashReporter()
{
    m_signals.reset();
    if (m_journal.isOpen())
        m_journal.write(cleanEnding);
}

void CrashReporter::sendPendingReports(URLSession& session)
{
    qsizetype sent = 0;
    for (const QFileInfo& entry : QDir(m_folder).entryInfoList({"*.run"}, QDir::Files, QDir::Time)) {
        QFile journal(entry.filePath());
        if (!journal.open(QFile::ReadOnly) || !tryLock(journal))
            continue;
        const auto report = reportOf(journal.readAll(), m_options.autoSessionTracking);
        if (!report || ++sent > maximumPendingReports) {
            journal.remove();
            continue;
        }
        const HttpRequest request{.method = "POST",
                                  .url = m_options.dsn,
                                  .headers = {{"Content-Type", "application/json"}},
                                  .body = json::serialize(*report)};
        const auto removeIfTaken = [path = entry.filePath()](const HttpResult& result) {
            if (result && result->isSuccess())
                QFile::remove(path);
        };
        session.send(request, removeIfTaken).detach();
    }
}

std::unique_ptr<URLSession> CrashReporter::watch(URLSession& session)
{
    return std::make_unique<WatchedSession>(*this, session);
}

void CrashReporter::noteRequest(const QString& request, Date startedAt, const HttpResult& result)
{
    if (!m_options.networkBreadcrumbs || !m_journal.isOpen())
        return;
    Breadcrumb crumb{.time = formatIso8601(startedAt, TimePrecision::milliseconds), .request = request};
    if (result)
        crumb.status = result->status;
    if (m_run->traced)
        crumb.milliseconds = wholeMilliseconds(m_clock.now() - startedAt);

    std::vector<Breadcrumb>& crumbs = m_run->breadcrumbs;
    crumbs.push_back(std::move(crumb));
    if (crumbs.size() > m_options.maxBreadcrumbs)
        crumbs.erase(crumbs.begin());
    writeJournal();
}

/// In place, because the signal handler holds this very descriptor.
void CrashReporter::writeJournal()
{
    const QByteArray line = json::encode(*m_run) + '\n';
    m_journal.resize(0);
    m_journal.write(line);
}

} // namespace tavelin
