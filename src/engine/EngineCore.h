// The environment together with the small units that every stage of the engine reports and records through.
#pragma once

#include "engine/CloudAccess.h"
#include "engine/EngineEnvironment.h"
#include "engine/HistoryRecorder.h"
#include "engine/Notices.h"
#include "engine/StatePublisher.h"
#include "hud/RecordingHUD.h"

namespace tavelin {

struct EngineCore : EngineEnvironment {
    EngineCore(const EngineEnvironment& environment, const EngineCallbacks& callbacks)
        : EngineEnvironment(environment)
        , publisher(*this, callbacks)
    {
    }

    RecordingHUD hud{scheduler};
    StatePublisher publisher;
    Notices notices{*this, hud, publisher};
    CloudAccess cloud{*this, hud, publisher};
    HistoryRecorder history{*this};

    /// What the HUD's retry button runs, once: the latest cloud step that failed. A result clears it.
    Callback<> pendingHUDRetry;
};

} // namespace tavelin
