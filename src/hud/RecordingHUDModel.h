// What the recording HUD shows at this moment, and what its buttons do.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "hud/HUDState.h"

#include <optional>

namespace tavelin {

struct RecordingHUDModel {
    /// Nothing while the HUD is hidden or fading out.
    Observed<std::optional<HUDState>> state;
    /// Root mean square of the latest samples.
    Observed<float> level;
    /// Recognition has fallen back to a slower road during this recording.
    Observed<bool> isDegraded;

    Callback<> onCopyResult;
    Callback<> onInsertResult;
    Callback<> onUndoLastInsertion;
    Callback<> onOpenHistory;
    Callback<> onOpenAccount;
    Callback<> onOpenSettings;
    Callback<> onRestartForUpdate;
    Callback<> onRetryProcessing;
    Callback<> onCancel;
    Callback<> onFinish;
    Callback<> onStartDictation;
    Callback<const AudioInputDevice&> onChooseMicrophone;
    Callback<OrvelPermissionKind> onOpenPermissionSettings;
    Callback<> onOpenSoundSettings;
    Callback<> onOpenNetworkSettings;
    /// Set by the HUD itself.
    Callback<> onClose;
};

} // namespace tavelin
