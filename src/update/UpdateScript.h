// A running application cannot safely replace its own bundle, so a shell script does it once the process is gone.
// When the copy fails, the script puts the old bundle back and leaves a marker for the next launch.
#pragma once

#include "platform/Folders.h"
#include "update/AppUpdating.h"

#include <QString>

#include <expected>

namespace tavelin {

QString updateScriptText(qint64 processID, const QString& destinationPath, const QString& stagedPath,
                         const QString& markerPath);

/// Writes "apply-update.sh" into the staging folder and starts it; it then waits for this process to end.
std::expected<void, QString> startUpdateScript(const StagedUpdate& staged, const QString& bundlePath,
                                               const Folders& folders);

QString rollbackMarkerPath(const Folders& folders);
/// Whether an update was rolled back since this was last asked.
bool takeRollbackMarker(const Folders& folders);

} // namespace tavelin
