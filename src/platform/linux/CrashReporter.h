// Keeps a journal of each run, and posts those of finished runs to the endpoint as JSON: a process that is crashing
// can do little more than write to a file. A report names the release, how the run ended, the stack and the last
// requests. It holds no header, query or body of a request, and no folder of this machine.
#pragma once

#include "base/Scheduler.h"
#include "platform/CrashReporting.h"
#include "platform/Folders.h"
#include "platform/URLSession.h"
#include "platform/linux/CrashSignals.h"

#include <QFile>

#include <memory>
#include <optional>

namespace tavelin {

/// Main thread only, one at a time. It may be made before the application object; its destruction is the clean exit.
class CrashReporter {
public:
    /// Null, with nothing written or logged, when the build names no endpoint.
    static std::unique_ptr<CrashReporter> startIfConfigured(const BuildValues& build, const Folders& folders,
                                                            const Clock& clock);

    CrashReporter(CrashReportingOptions options, const Folders& folders, const Clock& clock);
    ~CrashReporter();

    /// A report that the endpoint does not take is kept for the next run.
    void sendPendingReports(URLSession& session);

    /// A session that sends through the given one and leaves a breadcrumb for each request. Both the given session
    /// and the reporter must outlive it.
    std::unique_ptr<URLSession> watch(URLSession& session);

private:
    struct Run;
    class WatchedSession;

    void noteRequest(const QString& request, Date startedAt, const HttpResult& result);
    void writeJournal();

    CrashReportingOptions m_options;
    const Clock& m_clock;
    QString m_folder;
    std::unique_ptr<Run> m_run;
    QFile m_journal;
    std::optional<CrashSignals> m_signals;
    Lifetime m_lifetime;
};

} // namespace tavelin
