#include "engine/Notices.h"

#include "desktop/ShortcutLabels.h"
#include "engine/QuotaNotice.h"
#include "engine/StatePublisher.h"
#include "hud/RecordingHUD.h"
#include "model/KeyNames.h"
#include "model/OrvelLocalStore.h"
#include "platform/SoundServer.h"

namespace tavelin {

Notices::Notices(const EngineEnvironment& environment, RecordingHUD& hud, StatePublisher& publisher)
    : m_environment(environment)
    , m_hud(hud)
    , m_publisher(publisher)
{
}

void Notices::show(HUDState state, std::optional<Seconds> displayTime, const QString& status)
{
    m_hud.showState(std::move(state), displayTime);
    m_publisher.reportStatus(status);
}

void Notices::announce(const QString& message, Seconds displayTime)
{
    show(RecordingHUD::Message{message}, displayTime, message);
}

void Notices::playCue(Cue cue)
{
    if (m_environment.store.preferences().interactionSoundsEnabled)
        m_environment.soundServer.play(cueSound(cue)).detach();
}

void Notices::showPasteRefused(Callback<> afterwards)
{
    constexpr Seconds refusalTime = 3s;
    // The text stays the last result, which the paste-last shortcut inserts again: the user needs its keys, or else
    // the way to give it some.
    const ShortcutSetting<PasteLastShortcutChoice> pasteLast =
        m_environment.store.loadGlobalShortcutChoices().pasteLast;
    const QString message = RecordingHUD::pasteRefusedMessage(
        pasteLast.preset || pasteLast.custom ? std::optional(withPlatformKeyNames(shortcutLabel(pasteLast)))
                                             : std::nullopt);
    // Another refusal in the same words leaves what follows the first one to come.
    if (!afterwards)
        return announce(message, refusalTime);

    // The refusal is read first; what follows takes its place only if nothing else has meanwhile.
    const HUDState refusal = RecordingHUD::Message{message};
    show(refusal, std::nullopt, message);
    m_afterRefusal = m_environment.scheduler.after(refusalTime, [this, refusal, afterwards = std::move(afterwards)] {
        if (m_hud.model.state() == refusal)
            notify(afterwards);
    });
}

void Notices::showTranslationTargetMissing()
{
    m_publisher.markTranslationTargetMissing();
    show(RecordingHUD::TargetLanguageMissing{}, 7s, "未选择翻译目标");
}

void Notices::showQuotaSignInPrompt(const QuotaNotice& quota)
{
    m_hud.showState(RecordingHUD::QuotaExhaustedSignInPrompt{quota.label, quota.resetAt}, 8s);
}

} // namespace tavelin
