// The real installer: downloads on the main thread, and does everything that takes time on a worker.
#pragma once

#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "platform/BuildValues.h"
#include "platform/Folders.h"
#include "platform/URLSession.h"
#include "update/AppUpdating.h"

namespace tavelin {

class LiveAppUpdating final : public AppUpdating {
public:
    /// The session must allow long transfers. `terminate` quits the application in its normal way.
    LiveAppUpdating(URLSession& urlSession, Scheduler& scheduler, BuildValues build, Folders folders,
                    Callback<> terminate);

    void evaluateReadiness(Callback<UpdateInstallReadiness> completion) override;
    void stage(const UpdateManifest& manifest, Callback<double> onProgress,
               Callback<StagingResult> completion) override;
    std::expected<void, UpdateError> apply(const StagedUpdate& staged, const QString& bundlePath) override;

private:
    URLSession& m_urlSession;
    Scheduler& m_scheduler;
    BuildValues m_build;
    Folders m_folders;
    Callback<> m_terminate;
    Lifetime m_lifetime;
    SerialQueue m_worker{"com.orvel.update"};
};

} // namespace tavelin
