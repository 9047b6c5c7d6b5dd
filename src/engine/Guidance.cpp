#include "engine/Guidance.h"

#include "base/Format.h"
#include "base/Variant.h"
#include "desktop/ShortcutLabels.h"
#include "engine/EngineCore.h"
#include "engine/RecordingSession.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

constexpr Seconds microphoneCheckDelay = 1s;
constexpr Seconds firstReadyCheckDelay = 1.8s;
constexpr Seconds readyGuidanceInterval = 6h;
constexpr Seconds coachingTimeAfterRelease = 3s;
constexpr Seconds modeConflictTime = 3.2s;

QString shortcutTipsTitle()
{
    return L10n::text("快捷键用法", "Shortcut Tips");
}

} // namespace

Guidance::Guidance(EngineCore& core, const RecordingSession& session, std::function<bool()> isScreenToolInUse)
    : m_core(core)
    , m_session(session)
    , m_isScreenToolInUse(std::move(isScreenToolInUse))
    , m_microphoneCheck(core.scheduler.after(microphoneCheckDelay, [this] { showMicrophoneRecommendation(); }))
    , m_firstReadyCheck(core.scheduler.after(firstReadyCheckDelay, [this] { showReadyGuidance(); }))
{
    m_typingTracker.onSustainedTyping = [this] { showReadyGuidance(); };
}

void Guidance::noteTypingActivity()
{
    if (m_session.isIdle())
        m_typingTracker.recordKey(m_core.scheduler.now());
}

void Guidance::forgetTyping()
{
    m_typingTracker.resetSegment();
}

bool Guidance::mayShowHint() const
{
    return m_session.isIdle() && !m_hasShownMicrophoneRecommendation
        && m_core.store.preferences().desktopHUDHintsEnabled;
}

void Guidance::showMicrophoneRecommendation()
{
    if (!mayShowHint())
        return;
    const UserPreferences preferences = m_core.store.preferences();
    const std::optional<MicrophoneRecommendation> advice = AudioCapture::microphoneRecommendation(
        AudioCapture::availableInputDevices(m_core.soundServer, preferences.selectedMicrophoneName),
        preferences.selectedMicrophoneID);
    if (!advice)
        return;
    m_hasShownMicrophoneRecommendation = true;
    m_core.notices.show(*advice, 7s, format("{}：{}", advice->title, advice->device.name));
}

void Guidance::showReadyGuidance()
{
    const Date now = m_core.scheduler.now();
    const std::optional<Date> lastShown = m_core.store.lastReadyGuidanceShownAt();
    if (!mayShowHint() || m_isScreenToolInUse() || (lastShown && now - *lastShown < readyGuidanceInterval))
        return;
    m_core.store.setLastReadyGuidanceShownAt(now);
    m_core.notices.show(RecordingHUD::ReadyGuidance{shortcutLabel(m_core.store.loadGlobalShortcutChoices().handsFree)},
                        5s, "云端语音就绪，可在任意文本框按快捷键听写");
}

void Guidance::showShortcutCoaching(const QString& shortcutDisplayName)
{
    // The HUD must go on saying that the microphone is open.
    if (!m_session.isIdle())
        return;
    const GlobalShortcutChoices shortcuts = m_core.store.loadGlobalShortcutChoices();
    m_core.hud.showState(RecordingHUD::ShortcutCoaching{
        shortcutTipsTitle(),
        RecordingHUD::cheatSheetDetail(shortcutDisplayName),
        RecordingHUD::shortcutCoachingRows(shortcutLabel(shortcuts.handsFree), shortcutLabel(shortcuts.askAnything),
                                           shortcutLabel(shortcuts.translateSelection)),
    });
}

void Guidance::endShortcutCoaching()
{
    const std::optional<HUDState>& shown = m_core.hud.model.state();
    if (shown && is<RecordingHUD::ShortcutCoaching>(*shown))
        m_core.hud.scheduleHide(coachingTimeAfterRelease);
}

void Guidance::showModeConflict(CaptureIntent pressed)
{
    using Hint = RecordingHUD::Guidance;
    const GlobalShortcutChoices shortcuts = m_core.store.loadGlobalShortcutChoices();
    switch (pressed) {
    case CaptureIntent::dictation:
        return m_core.notices.show(
            Hint{shortcutTipsTitle(), RecordingHUD::handsFreeTipHint(shortcutLabel(shortcuts.handsFree))},
            modeConflictTime, "当前正在语音提问，完成后可切换免按住录音");
    case CaptureIntent::voiceQuestion:
        return m_core.notices.show(
            Hint{"当前在听写模式", RecordingHUD::askAfterDictationHint(shortcutLabel(shortcuts.askAnything))},
            modeConflictTime, "先完成当前听写，再按语音提问快捷键");
    case CaptureIntent::englishDictation:
        return m_core.hud.showState(
            Hint{L10n::text("当前在其它录音模式", "Another mode is active"),
                 L10n::text("先完成当前录音，再按「说英文」快捷键。",
                            "Finish the current recording first, then press the Speak-English shortcut.")},
            modeConflictTime);
    }
}

} // namespace tavelin
