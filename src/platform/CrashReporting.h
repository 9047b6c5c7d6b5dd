// Whether crashes are reported, and with which options.
#pragma once

#include "platform/BuildValues.h"

#include <QString>

#include <optional>

namespace tavelin {

/// The name of both the environment variable and the key of the information file.
inline constexpr auto crashReportingEndpointKey = "ORVEL_CRASH_REPORT_URL";

struct CrashReportingOptions {
    QString dsn; ///< The address that reports are posted to.
    QString environment;
    QString releaseName;
    double tracesSampleRate = 0; ///< The share of runs whose report has the timing of their requests.
    bool attachStackTraces = false;
    bool autoSessionTracking = false; ///< Runs that did not crash are reported too.
    bool networkBreadcrumbs = false;
    std::size_t maxBreadcrumbs = 0;
};

/// From the environment, else from the information file. Start no reporter when it is absent or empty.
std::optional<QString> crashReportingDSN(const BuildValues& build);

void configureCrashReporting(CrashReportingOptions& options, const QString& dsn, const BuildValues& build);

/// Such as "Tavelin@1.4.2+87".
QString releaseName(const BuildValues& build);

} // namespace tavelin
