#include "platform/CrashReporting.h"

#include "base/Format.h"

namespace tavelin {

std::optional<QString> crashReportingDSN(const BuildValues& build)
{
    const QString fromEnvironment = qEnvironmentVariable(crashReportingEndpointKey);
    return fromEnvironment.isEmpty() ? build.info(crashReportingEndpointKey) : fromEnvironment;
}

void configureCrashReporting(CrashReportingOptions& options, const QString& dsn, const BuildValues& build)
{
    options = {.dsn = dsn,
               .environment = "production",
               .releaseName = releaseName(build),
               .tracesSampleRate = 0.1,
               .attachStackTraces = true,
               .autoSessionTracking = true,
               .networkBreadcrumbs = true,
               .maxBreadcrumbs = 50};
}

QString releaseName(const BuildValues& build)
{
    return format("Tavelin@{}+{}", build.info("CFBundleShortVersionString").value_or("0.0.0"),
                  build.info("CFBundleVersion").value_or("0"));
}

} // namespace tavelin
