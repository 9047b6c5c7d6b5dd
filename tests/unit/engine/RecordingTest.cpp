#include "audio/CueSounds.h"
#include "base/Variant.h"
#include "engine/InputLevels.h"
#include "support/common/Testing.h"
#include "support/engine/EngineFixture.h"
#include "support/model/ScopedLocale.h"
#include "support/uikit/Views.h"

namespace tavelin::test {
namespace {

using HUD = RecordingHUD;
using State = OrvelRecordingState;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct Recording : testing::Test, EngineFixture {
    QStringList cues() const
    {
        QStringList names;
        for (const auto& [cue, name] : {std::pair{Cue::start, "start"}, {Cue::stop, "stop"}, {Cue::done, "done"}}) {
            if (std::ranges::count(sound.played, cueSound(cue), &FakeSoundServer::Playback::sound) > 0)
                names.append(name);
        }
        return names;
    }

    [[nodiscard]] bool volumeBecomes(double volume)
    {
        return waitUntil([&] { return sound.volumeOf().front() == volume; });
    }

    void expectRefusal(const QString& failure, const HUDState& notice, Seconds displayTime, const QString& line)
    {
        beginRecording();
        EXPECT_FALSE(controller->isRecording());
        EXPECT_FALSE(sound.isRecording());
        EXPECT_EQ(state().recordingState, State(State::Failed{failure}));
        EXPECT_EQ(status(), line);
        EXPECT_EQ(hudState(), notice);
        EXPECT_EQ(timeUntilHUDChanges(), displayTime);
    }
};

} // namespace

TEST_F(Recording, RunsFromOneTapToTheNextAndALittleBeyond)
{
    prefer([](UserPreferences& preferences) { preferences.muteAudioWhenDictating = true; });
    controller->toggleHandsFreeDictation();
    settle();
    EXPECT_TRUE(is<State::Recording>(state().recordingState));
    EXPECT_EQ(shown<HUD::Listening>().value().title, "正在听你说话");
    EXPECT_EQ(status(), "正在听你说话，再次轻点结束并插入");
    EXPECT_EQ(request("/health").request.timeout, 5s);
    EXPECT_TRUE(volumeBecomes(0));

    speak(2s);
    EXPECT_GT(controller->hud().model.level(), 0.1F);
    controller->toggleHandsFreeDictation();
    EXPECT_TRUE(controller->isFinalizing());
    EXPECT_TRUE(is<State::Transcribing>(state().recordingState));
    EXPECT_TRUE(shown<HUD::Transcribing>());
    EXPECT_TRUE(volumeBecomes(0.5));

    controller->toggleHandsFreeDictation();
    EXPECT_EQ(status(), "上一段仍在整理，请稍等");
    speak(0.2s);
    EXPECT_FALSE(sound.isRecording());
    finishStream("好的");
    finishPaste();
    EXPECT_EQ(cues(), QStringList({"start", "stop", "done"}));
    EXPECT_NEAR(latestItem().durationSeconds.value(), 2.0, 1e-6);
    EXPECT_EQ(latestItem().debugMetadata->audioSampleCount, 35'200);
}

TEST_F(Recording, ThatIsTooShortLeavesNoTrace)
{
    beginRecording();
    speak(0.3s);
    endRecording();
    EXPECT_EQ(status(), "就绪");
    EXPECT_TRUE(is<State::Idle>(state().recordingState));
    EXPECT_EQ(hudState(), std::nullopt);
    EXPECT_EQ(cues(), QStringList("start"));
    EXPECT_FALSE(sound.isRecording());
    EXPECT_EQ(webSockets.connections.at(0).closeCode, WebSocketCloseCode::normal);
    EXPECT_TRUE(store.loadHistory().empty());
}

TEST_F(Recording, IsSilentWhenTheUserWantsNoSounds)
{
    prefer([](UserPreferences& preferences) { preferences.interactionSoundsEnabled = false; });
    dictate("好的");
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(Recording, WaitsForAFrozenApplicationAndCanBeCalledOffMeanwhile)
{
    desktop.accessibility.frozen = true;
    for (const auto callOff : {&DictationController::toggleHandsFreeDictation, &DictationController::cancelDictation}) {
        controller->toggleHandsFreeDictation();
        scheduler.advance(0.1s);
        std::invoke(callOff, *controller);
        scheduler.advance(1s);
        EXPECT_FALSE(sound.isRecording());
    }
    controller->startDictation();
    controller->startDictation();
    scheduler.advance(0.3s);
    EXPECT_TRUE(controller->isRecording());
    EXPECT_EQ(webSockets.connections.size(), 1U);
}

TEST_F(Recording, IsRefusedWhereThePrivacyGateWithholdsTheField)
{
    desktop.field() = {.role = secureTextFieldRole, .title = "Password"};
    beginRecording();
    EXPECT_EQ(hudMessage(), "密码输入框不启用听写");

    store.saveAccessList({.domains = {"paypal.com"}});
    desktop.field() = {.role = "AXTextField", .value = "secret", .documentURL = "https://www.paypal.com/pay"};
    beginRecording();
    EXPECT_EQ(status(), "已在此应用停用听写，可在 设置 → 应用 → 听写名单 中调整");
    EXPECT_TRUE(is<State::Idle>(state().recordingState));
    EXPECT_TRUE(webSockets.connections.empty());

    store.saveAccessList({});
    dictate("allowed, but unread");
    EXPECT_EQ(llmCall().request.focusedTextContext, std::nullopt);
}

TEST_F(Recording, WithoutAMicrophoneSaysThatNoneIsConnectedAndLeadsToTheSoundSettings)
{
    desktop.permissions.missing = {SystemPermission::microphone};
    expectRefusal("未连接麦克风", HUD::PermissionRequired{OrvelPermissionKind::microphone}, 8s, "未连接麦克风");
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        const ScopedLocale language(locale);
        beginRecording();
        const QStringList texts = visibleTexts(controller->hud().window());
        EXPECT_TRUE(texts.contains(L10n::text("未连接麦克风", "No microphone connected")));
        EXPECT_THAT(texts.join(u' ').toStdString(), Not(AnyOf(HasSubstr("权限"), HasSubstr("ermission"))));
    }

    const ScopedLocale english(L10n::AppLocale::enUS);
    beginRecording();
    const QString soundSettings = "Sound Settings";
    click(controller->hud().window(), soundSettings);
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::microphone));
    EXPECT_EQ(status(), "已打开声音设置，请检查麦克风输入");

    desktop.workspace.canStartPrograms = false;
    click(controller->hud().window(), soundSettings);
    EXPECT_EQ(hudMessage(), "No sound settings tool can be opened here. Plug in a microphone directly.");
    EXPECT_EQ(status(), hudMessage());

    desktop.permissions.grantsRequests = true;
    beginRecording();
    EXPECT_EQ(hudMessage(), "麦克风已连接");
    EXPECT_TRUE(is<State::Idle>(state().recordingState));
    EXPECT_EQ(state().lastError, std::nullopt);
}

TEST_F(Recording, TellsOfAMissingMicrophoneOnceForEachStart)
{
    desktop.permissions.missing = {SystemPermission::microphone};
    std::vector<OrvelUIState> published;
    controller->onStateChange = [&](const OrvelUIState& changed) { published.push_back(changed); };
    const auto failures = [&] {
        return std::ranges::count(published, State(State::Failed{"未连接麦克风"}), &OrvelUIState::recordingState);
    };
    for (const std::size_t start : {1U, 2U}) {
        beginRecording();
        scheduler.advance(1s); // The request has long answered.
        EXPECT_EQ(desktop.permissions.requested.size(), start);
        EXPECT_EQ(statuses.count("未连接麦克风"), start);
        // A start after the first publishes the state, failed as it was, with the application in front.
        EXPECT_EQ(failures(), 2 * start - 1);
    }
}

TEST_F(Recording, NeedsANetworkABackendAndAMicrophoneThatOpens)
{
    const QString offline = "当前无网络连接，无法使用云端语音识别";
    controller->setNetworkReachable(false);
    expectRefusal("需要网络连接", HUD::NetworkUnavailable{}, 6s, offline);
    controller->setNetworkReachable(true);

    sound.refusedInputs = {"microphone"};
    expectRefusal("录音启动失败", HUD::MicrophoneUnavailable{}, 7s, "无法访问麦克风，请检查输入设备");
    EXPECT_EQ(webSockets.connections.at(0).closeCode, WebSocketCloseCode::normal);

    build.publishableKey.clear();
    expectRefusal("需要网络连接", HUD::NetworkUnavailable{}, 6s, offline);
}

TEST_F(Recording, RefreshesOnlyAnExpiredSession)
{
    SupabaseSession session = signIn();
    record();
    EXPECT_EQ(sessionRefresher.calls, 0);
    session.expiresAt = scheduler.now();
    store.saveSession(session);
    beginRecording();
    EXPECT_EQ(sessionRefresher.calls, 1);
}

TEST_F(Recording, IsEndedOnlyByAShortcutThatFitsIt)
{
    using enum CaptureIntent;
    using Controller = DictationController;
    const std::tuple<CaptureIntent, void (Controller::*)(), QString> cases[]{
        {dictation, &Controller::toggleVoiceQuestion, "当前在听写模式"},
        {dictation, &Controller::toggleSpeakEnglish, "当前在其它录音模式"},
        {voiceQuestion, &Controller::toggleHandsFreeDictation, "快捷键用法"},
        {voiceQuestion, &Controller::toggleSpeakEnglish, "当前在其它录音模式"},
        {voiceQuestion, &Controller::toggleVoiceQuestion, ""},
        {englishDictation, &Controller::toggleHandsFreeDictation, ""},
        {englishDictation, &Controller::toggleVoiceQuestion, ""},
        {englishDictation, &Controller::toggleSpeakEnglish, ""},
    };
    for (const auto& [intent, toggle, hint] : cases) {
        beginRecording(intent);
        std::invoke(toggle, *controller);
        EXPECT_EQ(shown<HUD::Guidance>().value_or(HUD::Guidance{}).title, hint);
        EXPECT_EQ(controller->isRecording(), !hint.isEmpty());
        controller->cancelDictation();
    }
}

TEST_F(Recording, WarnsAtEightMinutesAndFinishesAtNine)
{
    // The limits of an earlier recording must not reach this one.
    dictate("好的");
    scheduler.advance(100s);
    beginRecording();
    sound.speak(1s);
    scheduler.advance(479.9s);
    EXPECT_NE(status(), "录音将在 1 分钟内结束");
    scheduler.advance(0.1s);
    EXPECT_EQ(status(), "录音将在 1 分钟内结束");
    EXPECT_TRUE(shown<HUD::Listening>());

    scheduler.advance(60s);
    EXPECT_EQ(shown<HUD::Guidance>().value().title, "已达到 9 分钟上限");
    EXPECT_TRUE(controller->isRecording());
    scheduler.advance(0.4s);
    finishStream("讲完了");
    EXPECT_EQ(latestItem().processedText, "讲完了");
    EXPECT_NEAR(latestItem().durationSeconds.value(), 540.2, 1e-3);
}

TEST_F(Recording, KeepsWhatWasSaidWhenTheMicrophoneIsLost)
{
    const auto inputs = sound.devices();
    const auto unplug = [&] {
        sound.devices.set({});
        sound.interrupt();
        scheduler.advance(0.2s);
        sound.devices.set(inputs);
    };
    beginRecording();
    speak(1s);
    unplug();
    finishStream("好的");
    EXPECT_EQ(latestItem().processedText, "好的");

    scheduler.advance(5s);
    beginRecording();
    unplug();
    EXPECT_TRUE(shown<HUD::MicrophoneUnavailable>());
}

TEST_F(Recording, WhenCancelledIsKeptWithItsPartialTextAndSound)
{
    beginRecording();
    speak(1s);
    webSockets.connections.back().receive(
        R"({"type":"conversation.item.input_audio_transcription.text","text":"半句"})");
    controller->stopDictation();
    speak(0.1s);
    controller->cancelDictation();
    EXPECT_EQ(status(), "已取消本次听写");
    EXPECT_EQ(hudMessage(), "已取消");
    EXPECT_EQ(timeUntilHUDChanges(), 1s);
    EXPECT_EQ(hudState(), std::nullopt);
    EXPECT_TRUE(is<State::Idle>(state().recordingState));
    EXPECT_EQ(webSockets.connections.back().closeCode, WebSocketCloseCode::normal);

    ASSERT_TRUE(waitUntil([&] { return latestItem().audioLocalPath.has_value(); }));
    const DictationHistoryItem item = latestItem();
    EXPECT_EQ(item.status, DictationHistoryStatus::cancelled);
    EXPECT_EQ(item.processedText, "半句");
    EXPECT_EQ(item.errorMessage, "用户取消听写");
    EXPECT_NEAR(item.durationSeconds.value(), 1.0, 1e-6);
    EXPECT_EQ(item.audioSampleCount, 17'600);
    EXPECT_EQ(item.debugMetadata->vadSegmentCount, 0);
    EXPECT_TRUE(desktop.pasted.isEmpty());
}

TEST_F(Recording, CancelledTwiceInTenMinutesBringsHelp)
{
    const auto cancelBringsHelp = [&](Seconds wait, Seconds speech) {
        scheduler.advance(wait);
        beginRecording();
        speak(speech);
        controller->cancelDictation();
        return shown<HUD::CancellationRecovery>().has_value();
    };
    EXPECT_FALSE(cancelBringsHelp(0s, 0s));
    EXPECT_TRUE(store.loadHistory().empty());
    EXPECT_FALSE(cancelBringsHelp(0s, 20ms));
    EXPECT_EQ(latestItem().rawText, "已取消听写");
    EXPECT_TRUE(cancelBringsHelp(598s, 1s));
    EXPECT_FALSE(cancelBringsHelp(600s, 1s));
}

TEST_F(Recording, EndsWithTheEngine)
{
    prefer([](UserPreferences& preferences) { preferences.muteAudioWhenDictating = true; });
    dictate("still being processed");
    record();
    beginRecording();
    ASSERT_TRUE(volumeBecomes(0));
    sound.speak(1s);
    controller.reset();
    EXPECT_FALSE(sound.isRecording());
    EXPECT_EQ(sound.volumeOf().front(), 0.5);

    llmCall().answer("Too late.");
    finishStream("好的", 1);
    scheduler.advance(600s);
    EXPECT_TRUE(store.loadHistory().empty());
}

TEST(InputLevels, CoverABlockInUpToFourBands)
{
    for (const auto& [length, bands] : {std::pair{0U, 0U}, {255, 1}, {300, 1}, {700, 2}, {1'500, 4}})
        EXPECT_THAT(inputLevels(std::vector<float>(length, -0.5F)),
                    testing::ElementsAreArray(std::vector(bands, 0.5F)));

    std::vector<float> block(1'030);
    block.back() = 1;
    EXPECT_THAT(inputLevels(block), testing::ElementsAre(0, 0, 0, testing::FloatEq(std::sqrt(1.0F / 259))));
}

} // namespace tavelin::test
