// Whether the cloud can be used, warming it up, and telling the user when it is slow to answer.
#pragma once

#include "backend/LLMClient.h"
#include "base/Scheduler.h"
#include "engine/EngineEnvironment.h"

namespace tavelin {

class RecordingHUD;
class StatePublisher;

class CloudAccess {
public:
    CloudAccess(const EngineEnvironment& environment, RecordingHUD& hud, StatePublisher& publisher);

    bool isNetworkReachable = true;

    /// Recognition needs no account.
    bool isRecognitionAvailable() const;
    bool isCloudProcessingAvailable() const;

    /// Refreshes an expired session and opens the connection while the user is still speaking or selecting.
    void checkServiceHealth();

    /// Sends the request under the watch. The completion is dropped when the engine is gone.
    void sendWatched(const LLMRequest& request, Callback<LLMResult> completion);
    /// There is one watch, for the latest request. Stop it before showing the answer.
    void startProcessingWatch();
    void stopProcessingWatch();

private:
    void showSlowProcessingNotice();

    const EngineEnvironment& m_environment;
    RecordingHUD& m_hud;
    StatePublisher& m_publisher;
    Cancellable m_watch;
    Cancellable m_outsideClicks;
    Lifetime m_lifetime;
};

} // namespace tavelin
