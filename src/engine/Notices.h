// Tells the user what happened: in the HUD together with the status line, and by sound.
#pragma once

#include "audio/CueSounds.h"
#include "engine/EngineEnvironment.h"
#include "hud/HUDState.h"

#include <optional>

namespace tavelin {

class RecordingHUD;
class StatePublisher;
struct QuotaNotice;

class Notices {
public:
    Notices(const EngineEnvironment& environment, RecordingHUD& hud, StatePublisher& publisher);

    /// Without a display time the HUD state stays until it is replaced.
    void show(HUDState state, std::optional<Seconds> displayTime, const QString& status);
    /// The same words in the HUD and the status line.
    void announce(const QString& message, Seconds displayTime);
    /// Silent unless the user wants interaction sounds.
    void playCue(Cue cue);

    /// The text did not arrive. It is still the last result, which the user is told how to paste again. `afterwards`
    /// runs once the refusal has been shown for its time, unless another state has taken its place by then.
    void showPasteRefused(Callback<> afterwards = nullptr);
    /// Also publishes the failure.
    void showTranslationTargetMissing();
    void showQuotaSignInPrompt(const QuotaNotice& quota);

private:
    const EngineEnvironment& m_environment;
    RecordingHUD& m_hud;
    StatePublisher& m_publisher;
    Cancellable m_afterRefusal;
};

} // namespace tavelin
