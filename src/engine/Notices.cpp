#include "engine/Notices.h"

#include "base/Format.h"
#include "desktop/ShortcutBindings.h"
#include "desktop/ShortcutLabels.h"
#include "engine/QuotaNotice.h"
#include "engine/StatePublisher.h"
#include "hud/RecordingHUD.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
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

void Notices::showPasteRefused()
{
    // The text stays the last result, which the paste-last shortcut inserts again: the user needs its keys, or else
    // the way to give it some.
    const ShortcutSetting<PasteLastShortcutChoice> pasteLast =
        m_environment.store.loadGlobalShortcutChoices().pasteLast;
    const QString message = pasteLast.preset || pasteLast.custom
        ? format(L10n::text("文字没有送达，已为你保留：按 {} 可再次粘贴",
                            "The text didn’t arrive. It’s kept: press {} to paste it again."),
                 withPlatformKeyNames(shortcutLabel(pasteLast)))
        : format(L10n::text("文字没有送达，已为你保留：在设置中为「{}」设一个快捷键，即可再次粘贴",
                            "The text didn’t arrive. It’s kept: give “{}” a shortcut in Settings to paste it again."),
                 titleOf(ShortcutAction::pasteLast));
    announce(message, 3s);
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
