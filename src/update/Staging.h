// Turns a downloaded archive into a verified bundle in a private folder.
#pragma once

#include "platform/BuildValues.h"
#include "platform/Folders.h"
#include "update/AppUpdating.h"

#include <QByteArray>

namespace tavelin {

/// Waits for the archive tool, so it belongs on a worker. A failure leaves nothing on disk.
StagingResult stageArchive(const QByteArray& archive, const UpdateManifest& manifest, const BuildValues& running,
                           const Folders& folders);

} // namespace tavelin
