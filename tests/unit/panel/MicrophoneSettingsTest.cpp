/*
 * Drives the microphone test of the settings panel with a scripted sound source and checks what
 * the panel shows. The fixture sends blocks of constant samples into the fake sound system, and
 * settle() lets the results reach the model before a test reads the bars, the pass flag or the
 * error. Model, sound, store and desktop are shared through PanelFixture, so one step changes what
 * the next one sees.
 */
#include "panel/MicrophoneSettings.h"

#include "support/panel/PanelFixture.h"

namespace tavelin::test {
namespace {

struct MicrophoneSettingsTest : testing::Test, PanelFixture {
    MicrophoneSettings& microphone = model.microphone;

    void hear(float level) { sound.speak(std::vector(320, level)); }

    void plugInHeadset()
    {
        sound.devices.update([](auto& inputs) { inputs.push_back({.id = "headset", .name = "Headset"}); });
        settle();
    }
};

TEST_F(MicrophoneSettingsTest, BarsFollowTheLevelAndOnlySpeechPasses)
{
    microphone.startMicrophoneTest();
    hear(0);
    hear(0.01F);
    settle();
    EXPECT_FALSE(microphone.settingsMicrophoneTestPassed());

    hear(0.25F);
    settle();
    // Each level enters at the right and pushes the rest one place left. After three levels the
    // old fourth idle bar is first, and silence, 0.01 and 0.25 fill places 9 to 11.
    const MicrophoneBars& bars = microphone.settingsMicrophoneBars();
    EXPECT_EQ(bars[0], idleMicrophoneBars[3]);
    EXPECT_EQ(bars[9], 8);
    EXPECT_NEAR(bars[10], 15.2, 0.01);
    EXPECT_EQ(bars[11], 42);
    EXPECT_TRUE(microphone.settingsMicrophoneTestPassed());
}

TEST_F(MicrophoneSettingsTest, LevelsOfTheFormerMicrophoneDoNotPassASilentOne)
{
    plugInHeadset();
    microphone.startMicrophoneTest();
    hear(0.5F);
    // There is no settle() since the loud block, so its level may still be under way when the
    // input changes. It must not count for the headset, which has heard nothing.
    microphone.selectMicrophone(microphone.availableMicrophones().back());
    settle();

    EXPECT_EQ(sound.recordingInputs(), QStringList{"headset"});
    EXPECT_EQ(store.preferences().selectedMicrophoneName, "Headset");
    EXPECT_EQ(microphone.availableMicrophones().front().detail, "系统默认：Headset");
    EXPECT_FALSE(microphone.settingsMicrophoneTestPassed());
    EXPECT_EQ(microphone.settingsMicrophoneBars(), idleMicrophoneBars);
}

TEST_F(MicrophoneSettingsTest, LeavingTheAudioPaneEndsTheTest)
{
    model.selectSettingsPane(SettingsPane::audio);
    microphone.startMicrophoneTest();
    hear(0.5F);
    settle();
    // Choosing the pane that is already open must not count as leaving it.
    model.selectSettingsPane(SettingsPane::audio);
    EXPECT_TRUE(microphone.settingsMicrophoneTesting());

    model.selectSettingsPane(SettingsPane::about);
    EXPECT_FALSE(microphone.settingsMicrophoneTesting() || sound.isRecording());
    EXPECT_EQ(microphone.settingsMicrophoneBars(), idleMicrophoneBars);
    // Leaving resets the bars but keeps the earned pass.
    EXPECT_TRUE(microphone.settingsMicrophoneTestPassed());
}

TEST_F(MicrophoneSettingsTest, SaysWhyItCannotRun)
{
    const auto expectFailure = [this](const QString& reason) {
        settle();
        EXPECT_EQ(microphone.settingsMicrophoneError(), reason);
        EXPECT_FALSE(microphone.settingsMicrophoneTesting() || sound.isRecording());
    };
    microphone.startMicrophoneTest();
    sound.refusedInputs = {"microphone"};
    sound.interrupt();
    expectFailure("麦克风不可用");

    desktop.permissions.missing = {SystemPermission::microphone};
    microphone.startMicrophoneTest();
    expectFailure("未连接麦克风");

    // The sound system still refuses the input from the first step, so the old reason returns once
    // the permission is back.
    desktop.permissions.missing.clear();
    microphone.startMicrophoneTest();
    expectFailure("麦克风不可用");
}

} // namespace
} // namespace tavelin::test
