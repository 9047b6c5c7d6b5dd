/*
 * Describes the running client from the build's values and from what Qt reports. The architecture
 * is the one built for, which can differ from the machine's.
 */
#include "model/DictationMetadata.h"

#include "platform/BuildValues.h"

#include <QSysInfo>

namespace tavelin {

DictationClientMetadata DictationClientMetadata::current(const BuildValues& build)
{
    return {.clientName = "Tavelin Linux",
            .appVersion = build.info("CFBundleShortVersionString"),
            .buildNumber = build.info("CFBundleVersion"),
            .macOSVersion = QSysInfo::prettyProductName(),
            .architecture = QSysInfo::buildCpuArchitecture()};
}

} // namespace tavelin
