/*
 * Builds the version label, adding the build number only when it says something new.
 */
#include "app/VersionText.h"

#include "base/Format.h"
#include "platform/BuildValues.h"
#include "update/Version.h"

namespace tavelin {

QString versionItemText(const BuildValues& build)
{
    const QString version = displayedAppVersion(build);
    const QString number = build.info("CFBundleVersion").value_or(QString());
    // With version 1.4.2, an absent number or 1.4.2 again gives 版本 1.4.2.
    return number.isEmpty() || number == version ? format("版本 {}", version) : format("版本 {} ({})", version, number);
}

} // namespace tavelin
