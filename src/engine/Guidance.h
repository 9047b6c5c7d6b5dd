// The hints that the engine offers by itself: a better microphone, dictating instead of typing, and the shortcuts.
#pragma once

#include "base/Scheduler.h"
#include "desktop/TypingActivityTracker.h"
#include "engine/CaptureIntent.h"

#include <QString>

namespace tavelin {

class RecordingSession;
struct EngineCore;

class Guidance {
public:
    /// The test says whether the result panel or a screenshot has the user's attention.
    Guidance(EngineCore& core, const RecordingSession& session, std::function<bool()> isScreenToolInUse);

    void noteTypingActivity();
    void forgetTyping();

    void showShortcutCoaching(const QString& shortcutDisplayName);
    void endShortcutCoaching();
    /// The shortcut of this intent was pressed during a recording that it does not end.
    void showModeConflict(CaptureIntent pressed);

private:
    bool mayShowHint() const;
    void showMicrophoneRecommendation();
    void showReadyGuidance();

    EngineCore& m_core;
    const RecordingSession& m_session;
    std::function<bool()> m_isScreenToolInUse;
    TypingActivityTracker m_typingTracker;
    bool m_hasShownMicrophoneRecommendation = false;
    Cancellable m_microphoneCheck;
    Cancellable m_firstReadyCheck;
};

} // namespace tavelin
