// The reasons why the running copy cannot replace itself.
#pragma once

#include "base/Enum.h"
#include "platform/BuildValues.h"
#include "platform/Folders.h"

#include <QString>

#include <vector>

namespace tavelin {

enum class UpdateInstallReadinessIssue { developmentBuild, codeSigning, outsideApplicationsFolder, readOnlyDirectory };
constexpr auto rawValues(UpdateInstallReadinessIssue)
{
    return std::array{"developmentBuild", "codeSigning", "outsideApplicationsFolder", "readOnlyDirectory"};
}

struct UpdateInstallReadiness {
    std::vector<UpdateInstallReadinessIssue> issues; ///< In the order of the cases; empty means ready.

    /// Verifies the signature of the whole bundle, which takes a moment; safe on any thread.
    static UpdateInstallReadiness evaluate(const BuildValues& build, const Folders& folders);
    /// Chinese in both interface languages.
    static QString guidanceText(const std::vector<UpdateInstallReadinessIssue>& issues);

    bool operator==(const UpdateInstallReadiness&) const = default;
};

bool isDevelopmentBuild(const BuildValues& build);
/// Anywhere below "~/Applications", "/Applications" or "/opt".
bool isInApplicationsFolder(const QString& bundlePath, const Folders& folders);

} // namespace tavelin
