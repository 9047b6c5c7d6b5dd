// A running application cannot safely replace its own bundle, so a shell script does it once the process is gone.
// It copies the new bundle beside the installed one and swaps the two in one step, so that at every moment the
// installed path holds a whole copy. When it fails, it leaves a marker for the next launch; when it is killed, the next
// launch tidies up after it and leaves the same marker.
#pragma once

#include "platform/BuildValues.h"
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
/// Removes what a replacement that was cut short left beside the running bundle. When the new copy never took the
/// installed one's place, it leaves the roll-back marker as a failed copy does. A replacement still under way is left
/// alone.
void undoInterruptedReplacement(const BuildValues& running, const Folders& folders);
/// Whether an update was rolled back since this was last asked.
bool takeRollbackMarker(const Folders& folders);

} // namespace tavelin
