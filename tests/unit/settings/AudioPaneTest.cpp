/*
 * Covers choosing a microphone and the five-second recording test on the audio pane. Pressing the
 * start button makes the fake sound input record while the scheduler, moved by hand, counts the
 * seconds down. The tests compare the button's label, the recording state and the number of
 * pending timers, so a recording or timer left behind is noticed.
 */
#include "SettingsFixture.h"
#include "base/Format.h"
#include "settings/InputTest.h"
#include "support/uikit/Gallery.h"
#include "uikit/Builder.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

constexpr auto startTest = "Test Recording for 5 Seconds";

struct AudioPaneTest : SettingsFixture {
    AudioPaneTest() { open(SettingsPane::audio); }
};
using AudioGallery = AudioPaneTest;

TEST_F(AudioPaneTest, TheChosenDeviceKeepsItsNameWhenUnplugged)
{
    choose("Device", "Microphone");
    EXPECT_EQ(store.preferences().selectedMicrophoneID, "microphone");

    // The device is gone, but the name stored with the choice still labels the row. Once that name
    // is cleared too, the row falls back to the system default.
    sound.devices.set({});
    EXPECT_THAT(textsOn("Device"), ElementsAre("Microphone"));

    model.settings.updatePreferences([](UserPreferences& stored) { stored.selectedMicrophoneName.clear(); });
    EXPECT_THAT(textsOn("Device"), ElementsAre("System Default"));
    model.microphone.availableMicrophones.set({});
    EXPECT_THAT(menuOf("Device"), ElementsAre("No microphones available"));
}

TEST_F(AudioPaneTest, ATestCountsDownFromFiveAndKeepsItsVerdict)
{
    press(startTest);
    // One short burst at the start is enough for the verdict five seconds later.
    sound.speak(100ms);
    // The label is read before the clock moves, so it runs 5, 4, 3, 2, 1, and the fifth second
    // ends the recording.
    for (int left = 5; left > 0; --left) {
        EXPECT_TRUE(shows(format("Stop Test ({}s)", left)) && sound.isRecording()) << left;
        scheduler.advance(1s);
    }
    EXPECT_FALSE(sound.isRecording());
    EXPECT_TRUE(shows(startTest) && shows("Test passed"));
    EXPECT_EQ(model.microphone.settingsMicrophoneBars(), idleMicrophoneBars);
}

TEST_F(AudioPaneTest, EveryWayOutReleasesTheMicrophoneAndTheTimer)
{
    // Stopping, another tab, another page and closing the window. Closing can be in this list
    // because each round opens the pane anew.
    const Callback<> waysOut[] = {
        [&] { press("Stop Test (5s)"); },
        [&] { press("Language"); },
        [&] { model.selectPage(PanelPage::home); },
        [&] { window().close(); },
    };
    for (const Callback<>& leave : waysOut) {
        open(SettingsPane::audio);
        // Counted after opening and before the test starts, so the pane's own timers do not
        // matter.
        const std::size_t timers = scheduler.pendingTimers();
        press(startTest);
        // Without a running recording the checks after leaving would pass for nothing.
        ASSERT_TRUE(sound.isRecording());
        leave();
        settle();
        EXPECT_FALSE(sound.isRecording());
        EXPECT_EQ(scheduler.pendingTimers(), timers);
    }
}

TEST_F(AudioPaneTest, WithoutAMicrophoneItSaysSoAndDoesNotCount)
{
    desktop.permissions.missing = {SystemPermission::microphone};
    const std::size_t timers = scheduler.pendingTimers();
    press(startTest);
    EXPECT_TRUE(shows("No microphone connected") && shows(startTest));
    EXPECT_EQ(scheduler.pendingTimers(), timers);
}

TEST_F(AudioPaneTest, TheSoundSettingsLinkSaysSoWhenNoToolOpens)
{
    // shows() compares whole texts, so the hint and the message have to stand in one text, joined
    // by a line break.
    const QString noTool = "Open Linux sound input settings.\nNo sound settings tool can be opened here. Plug in a "
                           "microphone directly.";
    press("Open ->");
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::sound));
    EXPECT_FALSE(shows(noTool));

    desktop.workspace.canStartPrograms = false;
    press("Open ->");
    EXPECT_TRUE(waitUntil([&] { return shows(noTool); }));
    desktop.workspace.canStartPrograms = true;
    press("Open ->");
    EXPECT_TRUE(waitUntil([&] { return !shows(noTool); }));
}

TEST(LevelBarColor, WarnsByHeightInATestAndByPositionAtRest)
{
    using namespace DesignTokens;
    // In a test the height decides, between 28.8 and 29, and the last bar may still be ink. At
    // rest a bar of 42 stays ink at position 8, while one of 10 warns at position 9.
    EXPECT_EQ(levelBarColor(28.8, 11, true), ink);
    EXPECT_EQ(levelBarColor(29, 0, true), warning);
    EXPECT_EQ(levelBarColor(42, 8, false), withOpacity(ink, 0.35));
    EXPECT_EQ(levelBarColor(10, 9, false), withOpacity(warning, 0.55));
}

TEST_F(AudioGallery, RunningTest)
{
    press(startTest);
    // From silence up to 0.5 and down again, so that the picture shows bars of different levels.
    for (const float amplitude : {0.0F, 0.01F, 0.05F, 0.5F, 0.1F, 0.02F})
        sound.speak(40ms, amplitude);
    addToGallery(window(), "settings-audio-testing");
}

} // namespace
} // namespace tavelin::test
