/*
 * Drives the engine's controller through fakes for the desktop, the sound server and the clock,
 * and checks what it publishes, what the HUD and the status line say, and when hints are held
 * back. Input comes from those fakes or from the callbacks that the controller has put on the
 * recorded HUD model. A test moves the clock itself, so hours pass without waiting, while updates
 * from another thread and news of sound devices stay queued until settle() is called. The hint
 * tests first clear the stored time of the last guidance and then launch, as a recent one would
 * hold the next back.
 */
#include "base/Variant.h"
#include "support/common/Testing.h"
#include "support/engine/EngineFixture.h"

#include <thread>

namespace tavelin::test {
namespace {

using HUD = RecordingHUD;

struct Controller : testing::Test, EngineFixture {
    void plugInStudioMicrophone()
    {
        // Appended, so the inputs already there stay and this one is a further choice.
        sound.devices.update([](std::vector<SoundInput>& inputs) {
            inputs.push_back({.id = "studio", .name = "Studio USB", .sampleRate = 44'100, .channelCount = 1});
        });
    }

    /// Fifteen seconds of it, after a pause.
    bool typingBringsGuidance()
    {
        // Ten seconds of pause and sixteen rounds of a keystroke and a second: the keystrokes span
        // fifteen seconds, and the whole call moves the clock by 26.
        scheduler.advance(10s);
        for (int second = 0; second <= 15; ++second) {
            controller->noteTypingActivity();
            scheduler.advance(1s);
        }
        return shown<HUD::ReadyGuidance>().has_value();
    }
};

} // namespace

TEST_F(Controller, PublishesAFreshAccountAndPermissionsWithEveryChange)
{
    EXPECT_TRUE(is<OrvelModelStatus::Ready>(state().modelStatus));
    EXPECT_TRUE(is<OrvelPermissionStatus::Complete>(state().permissionStatus));
    EXPECT_EQ(state().activeApp.name, "Editor");

    OrvelUIState published;
    controller->onStateChange = [&](const OrvelUIState& changed) { published = changed; };
    signIn();
    // Only set in the fake, with no news of it. The change of mode below has to bring the
    // permissions up to date.
    desktop.permissions.missing = {SystemPermission::inputMonitoring};
    controller->setRewriteMode(RewriteMode::shortReply);
    EXPECT_EQ(published.mode, RewriteMode::shortReply);
    EXPECT_EQ(store.preferences().rewriteMode, RewriteMode::shortReply);
    EXPECT_TRUE(published.authState.isSignedIn());
    EXPECT_EQ(published.permissionStatus.missingKinds(), std::vector{OrvelPermissionKind::inputMonitoring});

    // The thread has ended before the checks, so the update was handed in, yet the callback must
    // wait for the queue of the main thread instead of running on the other one.
    std::thread([&] { controller->updateState([](OrvelUIState& changed) { changed.transcript = "later"; }); }).join();
    EXPECT_EQ(published.transcript, "");
    settle();
    EXPECT_EQ(published.transcript, "later");
}

TEST_F(Controller, PublishesAgainWhenTheLastInputGoesOrTheFirstComes)
{
    std::vector<OrvelUIState> published;
    controller->onStateChange = [&](const OrvelUIState& changed) { published.push_back(changed); };
    const std::vector<SoundInput> microphones = sound.devices();
    // As on the desktop, where the microphone is granted while an input is there.
    const auto plug = [&](bool in) {
        desktop.permissions.missing = in ? std::set<SystemPermission>{} : std::set{SystemPermission::microphone};
        sound.devices.set(in ? microphones : std::vector<SoundInput>{});
    };

    plug(false);
    EXPECT_THAT(published, testing::IsEmpty()) << "queued, not in the middle of the sound server's news";
    settle();
    ASSERT_EQ(published.size(), 1);
    EXPECT_TRUE(published.back().permissionStatus.lacksOnlyTheMicrophone());
    plug(true);
    settle();
    ASSERT_EQ(published.size(), 2);
    EXPECT_TRUE(is<OrvelPermissionStatus::Complete>(published.back().permissionStatus));

    plugInStudioMicrophone();
    settle();
    EXPECT_EQ(published.size(), 2) << "a second input changes nothing that is published";

    // The sound server outlives the controller here, so its next change must find nobody left to
    // call.
    controller.reset();
    plug(false);
    settle();
    EXPECT_EQ(published.size(), 2);
}

TEST_F(Controller, AnswersTheButtonsOfTheHUD)
{
    const RecordingHUDModel& buttons = controller->hud().model;
    QString opened;
    // Pressed before a handler is set, a button has to do nothing.
    buttons.onOpenHistory();
    controller->onOpenHistory = [&] { opened += "history "; };
    controller->onOpenAccount = [&] { opened += "account "; };
    controller->onOpenSettings = [&] { opened += "settings "; };
    controller->onRestartForUpdate = [&] { opened += "restart"; };
    for (const Callback<>& press :
         {buttons.onOpenHistory, buttons.onOpenAccount, buttons.onOpenSettings, buttons.onRestartForUpdate})
        press();
    EXPECT_EQ(opened, "history account settings restart");

    buttons.onOpenSoundSettings();
    buttons.onOpenNetworkSettings();
    buttons.onOpenPermissionSettings(OrvelPermissionKind::microphone);
    EXPECT_EQ(desktop.workspace.openedPanes,
              std::vector({SystemSettingsPane::sound, SystemSettingsPane::network, SystemSettingsPane::microphone}));
    EXPECT_EQ(status(), "已打开声音设置，请检查麦克风输入");
    buttons.onOpenPermissionSettings(OrvelPermissionKind::accessibility);
    EXPECT_EQ(status(), "已打开辅助功能权限设置");
    desktop.workspace.canStartPrograms = false;
    buttons.onOpenSoundSettings();
    EXPECT_EQ(hudMessage(), "没有可打开的声音设置工具，请直接接上麦克风");
    EXPECT_EQ(status(), hudMessage());
    buttons.onOpenNetworkSettings();
    EXPECT_EQ(hudMessage(), "没有可打开的网络设置工具，请在系统中检查网络连接");
    EXPECT_EQ(status(), hudMessage());

    buttons.onStartDictation();
    speak(0s);
    speak(1s);
    // No final text follows, so the controller stays in finalizing, where a cancel still counts
    // and is recorded.
    buttons.onFinish();
    EXPECT_TRUE(controller->isFinalizing());
    buttons.onCancel();
    EXPECT_EQ(latestItem().status, DictationHistoryStatus::cancelled);
}

TEST_F(Controller, RecommendsABetterMicrophoneInPlaceOfTheReadyGuidance)
{
    plugInStudioMicrophone();
    store.setLastReadyGuidanceShownAt(std::nullopt);
    launch();
    // Late enough for the ready guidance, which comes within 1.8 s of a launch when no microphone
    // is recommended.
    scheduler.advance(2s);
    EXPECT_EQ(status(), "检测到更合适的麦克风：Studio USB");

    controller->hud().model.onChooseMicrophone(shown<HUD::MicrophoneRecommendation>().value().device);
    EXPECT_EQ(hudMessage(), "麦克风已设为 Studio USB");
    EXPECT_FALSE(typingBringsGuidance());
    beginRecording();
    EXPECT_EQ(sound.recordingInputs(), QStringList("studio"));
}

TEST_F(Controller, SuggestsDictatingAtMostEverySixHours)
{
    store.setLastReadyGuidanceShownAt(std::nullopt);
    launch();
    scheduler.advance(1.8s);
    EXPECT_TRUE(shown<HUD::ReadyGuidance>());
    EXPECT_EQ(status(), "云端语音就绪，可在任意文本框按快捷键听写");

    launch();
    // Thirty seconds short of six hours, plus the 26 that the typing takes, still leaves about
    // four seconds to go. The next typing passes the six hours but meets a recording, so only the
    // one after the cancel brings guidance.
    scheduler.advance(6h - 30s);
    EXPECT_FALSE(typingBringsGuidance());
    beginRecording();
    EXPECT_FALSE(typingBringsGuidance());
    controller->cancelDictation();
    EXPECT_TRUE(typingBringsGuidance());
}

TEST_F(Controller, OffersNoHintsWhenTheyAreSwitchedOff)
{
    prefer([](UserPreferences& preferences) { preferences.desktopHUDHintsEnabled = false; });
    // The better microphone and the cleared time would each bring a hint if hints were on.
    plugInStudioMicrophone();
    store.setLastReadyGuidanceShownAt(std::nullopt);
    launch();
    EXPECT_FALSE(typingBringsGuidance());
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(Controller, ShowsTheCheatSheetButNeverOverADictation)
{
    controller->showShortcutCoaching("Fn");
    // While the key is held the sheet has no time limit; the three seconds run from its release.
    scheduler.advance(60s);
    EXPECT_EQ(shown<HUD::ShortcutCoaching>().value().rows.size(), 4U);
    controller->endShortcutCoaching();
    EXPECT_EQ(timeUntilHUDChanges(), 3s);

    const auto holdKey = [&] {
        const auto before = hudState();
        controller->showShortcutCoaching("Fn");
        controller->endShortcutCoaching();
        // Longer than the three seconds after which a released sheet goes, so a late removal that
        // took the dictation's own state away would show as well.
        speak(4s);
        EXPECT_EQ(hudState(), before);
    };
    beginRecording();
    holdKey();
    controller->stopDictation();
    // The second time, the dictation has been stopped and its result is still awaited.
    holdKey();
}

} // namespace tavelin::test
