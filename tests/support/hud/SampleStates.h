// Every state of the HUD with realistic contents, in the current language.
#pragma once

#include "desktop/MicrophoneTexts.h"
#include "desktop/ShortcutLabels.h"
#include "hud/RecordingHUD.h"
#include "model/KeyNames.h"
#include "model/L10n.h"

namespace tavelin::test {

inline RecordingHUD::Listening sampleListening()
{
    return {"正在听你说话", RecordingHUD::tapAgainToInsertHint("Fn")};
}

inline std::vector<std::pair<QString, HUDState>> sampleStates()
{
    using HUD = RecordingHUD;
    const QString sentence =
        L10n::text("周四下午三点开会，请带上 Kubernetes 迁移的最新数据。",
                   "Let’s meet on Thursday at three. Please bring the latest Kubernetes numbers. ");
    const QStringList terms{"Kubernetes", "Tavelin"};
    return {
        {"listening", sampleListening()},
        {"listening-question", HUD::Listening{"正在听你的问题", HUD::pressAgainToAnswerHint("Fn + Shift")}},
        {"transcribing", HUD::Transcribing{}},
        {"message", HUD::Message{L10n::text("已复制到剪贴板", "Copied to the clipboard")}},
        {"message-long", HUD::Message{sentence.repeated(9)}},
        {"paste-refused",
         HUD::Message{
             HUD::pasteRefusedMessage(withPlatformKeyNames(shortcutLabel(GlobalShortcutChoices().pasteLast)))}},
        {"paste-refused-no-shortcut", HUD::Message{HUD::pasteRefusedMessage(std::nullopt)}},
        {"no-sound-tool", HUD::Message{noSoundToolText()}},
        {"inserted", HUD::Result{sentence, true, {}, false, true}},
        {"inserted-learned", HUD::Result{sentence, true, terms, false, true}},
        {"inserted-terminal", HUD::Result{sentence, true}},
        {"result", HUD::Result{sentence.repeated(9), false, terms}},
        {"retry", HUD::Result{sentence, false, {}, true}},
        {"retry-inserted", HUD::Result{sentence, true, {}, true, true}},
        {"retry-inserted-terminal", HUD::Result{sentence, true, {}, true}},
        {"guidance", HUD::Guidance{L10n::text("快捷键用法", "Shortcut Tips"), HUD::handsFreeTipHint("Fn")}},
        {"ready", HUD::ReadyGuidance{"Fn"}},
        {"coaching",
         HUD::ShortcutCoaching{L10n::text("快捷键用法", "Shortcut Tips"), HUD::cheatSheetDetail("Fn"),
                               HUD::shortcutCoachingRows("Fn", "Fn + Shift", disabledShortcutLabel())}},
        {"update", HUD::UpdateAvailable{"1.4.0"}},
        {"microphone-advice",
         MicrophoneRecommendation{
             {.id = "usb", .name = "Scarlett Solo USB"},
             L10n::text("检测到更合适的麦克风", "A better microphone is available"),
             L10n::text("外接或专业麦克风通常能提供更稳定的人声输入。 如果系统默认输入不是它，可以固定到这个设备。",
                        "An external microphone usually picks up your voice more steadily. Pin it if the "
                        "system’s default input is another one.")}},
        {"permission", HUD::PermissionRequired{OrvelPermissionKind::inputMonitoring}},
        {"no-microphone", HUD::PermissionRequired{OrvelPermissionKind::microphone}},
        {"quota", HUD::QuotaExhaustedSignInPrompt{"语音转文字", Date::fromUnixTime(1'751'371'200s)}},
        {"cancelled", HUD::CancellationRecovery{}},
        {"microphone-unavailable", HUD::MicrophoneUnavailable{}},
        {"no-network", HUD::NetworkUnavailable{}},
        {"no-target", HUD::TargetLanguageMissing{}},
    };
}

} // namespace tavelin::test
