#include "engine/Notices.h"

#include "engine/QuotaNotice.h"
#include "engine/StatePublisher.h"
#include "hud/RecordingHUD.h"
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
    show(RecordingHUD::Message{"粘贴失败，需开启粘贴权限"}, 3s, "粘贴被系统拦截，请在系统设置开启「从其他 App 粘贴」");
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
