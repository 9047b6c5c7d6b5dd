// How the update flow reaches the installer.
#pragma once

#include "base/Callback.h"
#include "update/UpdateError.h"
#include "update/UpdateInstallReadiness.h"
#include "update/UpdateManifest.h"

#include <QString>

#include <expected>

namespace tavelin {

/// A verified bundle that waits for the restart.
struct StagedUpdate {
    QString appPath; ///< Inside the staging folder.
    QString version;
    QString stagingDir;

    bool operator==(const StagedUpdate&) const = default;
};

using StagingResult = std::expected<StagedUpdate, UpdateError>;

/// Main thread only; completions are queued there.
class AppUpdating {
public:
    virtual ~AppUpdating() = default;

    /// Of the running copy.
    virtual void evaluateReadiness(Callback<UpdateInstallReadiness> completion) = 0;
    /// Downloads, unpacks and verifies. Progress is a fraction, reported only when the length is known.
    /// A failure leaves nothing on disk.
    virtual void stage(const UpdateManifest& manifest, Callback<double> onProgress,
                       Callback<StagingResult> completion) = 0;
    /// Starts the replacement of the bundle and terminates the application. A failure discards the staged update.
    virtual std::expected<void, UpdateError> apply(const StagedUpdate& staged, const QString& bundlePath) = 0;
};

} // namespace tavelin
