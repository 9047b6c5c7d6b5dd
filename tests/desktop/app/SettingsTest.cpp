// Each setting is changed in the real program's own window, must take effect at once, and must survive a restart.
#include "base/Files.h"
#include "support/app/AppMenus.h"
#include "support/app/WholeProgram.h"
#include "support/audio/Speech.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"

#include <QScopeGuard>

#include <algorithm>

namespace tavelin::test {
namespace {

using Kind = TargetProgram::Kind;

// Steps shared by the settings tests. A test usually opens a pane, changes one control there and
// passes its checks to `expectNowAndAfterARestart`.
struct ChangingSettings : WholeProgram {
    // Asks for the settings through a second start of the program and waits until its window is in
    // front, as a click would otherwise land on whatever covers it. The title must be in the
    // current interface language.
    void openPane(const QString& title) const
    {
        launchAgain({"--action=showSettings"});
        ASSERT_TRUE(waitUntil([this] { return isInFront(); }));
        screen().click(title);
    }

    /// From the tabs, where `openPane` has left the pointer.
    void scrollDownTo(const QString& name) const
    {
        // Moves the pointer off the tabs and onto the page, so that the wheel scrolls the page.
        runTool("xdotool", {"mousemove_relative", "0", "200"});
        ASSERT_TRUE(waitUntil([&] {
            // Button 5 is the wheel turned downwards. An element can be listed while it is
            // scrolled out of view, so the loop goes on until its frame lies wholly within the
            // first element's. An empty list ends the test at `found` and never reaches `front()`.
            runTool("xdotool", {"click", "--repeat", "40", "--delay", "1", "5"});
            const std::vector<AppScreen::Element> elements = screen().elements();
            const auto found = std::ranges::find(elements, name, &AppScreen::Element::name);
            return found != elements.end() && elements.front().frame.contains(found->frame);
        }));
    }

    void select(const QString& control, int position) const
    {
        screen().click(control);
        AppMenus::choose(position);
    }

    // Runs the same checks twice, the second time in a newly started program. They must be
    // repeatable and must open any pane they need themselves. The inner block ends the first
    // trace, so a later failure is labelled "after a restart" only.
    void expectNowAndAfterARestart(const Callback<>& expectations)
    {
        {
            SCOPED_TRACE("at once");
            expectations();
        }
        SCOPED_TRACE("after a restart");
        launch();
        expectations();
    }

    // Looks for two of the spoken words in any case, since recognition may vary in the rest, and
    // prints what the field held if they never come.
    static void expectSpokenWordsIn(TargetProgram& field)
    {
        EXPECT_TRUE(waitUntil([&] { return field.contents().contains("go forward", Qt::CaseInsensitive); }))
            << field.contents();
    }

    // The field is opened last, so it has the keyboard when the words are inserted.
    static void expectDictationToWork()
    {
        TargetProgram field(Kind::qtField);
        beginDictation();
        speakIntoMicrophone();
        endDictation();
        expectSpokenWordsIn(field);
    }
};

TEST_F(ChangingSettings, AShortcutReplacesTheOneBeforeIt)
{
    launch();
    openPane("Shortcuts");
    select("Hands-free Mode", 2);

    expectNowAndAfterARestart([this] {
        openPane("Shortcuts");
        EXPECT_TRUE(screen().shows("Left Alt"));

        TargetProgram field(Kind::qtField);
        // Were it still the shortcut, the chord would end the recording instead of beginning it.
        tapKeys({keycode::rightControl});
        // This chord is pressed twice, first to begin the hands-free recording and then to end it.
        tapKeys({keycode::leftAlt, keycode::leftShift});
        ASSERT_TRUE(waitUntil(isMicrophoneOpen));
        speakIntoMicrophone();
        tapKeys({keycode::leftAlt, keycode::leftShift});
        expectSpokenWordsIn(field);
    });
}

TEST_F(ChangingSettings, TheInterfaceLanguageReachesTheWindowAndTheMenus)
{
    // Each menu is closed before the next one opens, because an open menu would take the F10 key.
    const auto expectTexts = [this](const QString& page, const QString& trayItem, const QString& mainMenu) {
        EXPECT_TRUE(screen().shows(page));
        menus().openTrayMenu();
        EXPECT_TRUE(menus().show(trayItem));
        AppMenus::close();
        runTool("xdotool", {"key", "F10"});
        EXPECT_TRUE(menus().show(mainMenu));
        AppMenus::close();
    };

    launch();
    openPane("Language");
    select("Interface language", 2);
    expectNowAndAfterARestart([&] { expectTexts("词典", "选择麦克风", "窗口"); });

    // The window is in Chinese by now, so pane and control go by their Chinese names. Position 2
    // led to Chinese before and leads to English here, so it does not stand for a fixed language.
    openPane("语言");
    select("界面语言", 2);
    expectTexts("Dictionary", "Choose Microphone", "Window");

    // The rebuilt menu has handed its keys to the window.
    runTool("xdotool", {"key", "ctrl+q"});
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(ChangingSettings, TheChosenMicrophoneIsTestedAndDictatedWith)
{
    // The system's default input hears nothing, so only the chosen one can pass.
    const QString silence = QString::fromUtf8(
        runTool("pactl", {"load-module", "module-null-source", "source_name=silence", "description=Silence"}));
    // Also runs when an assertion leaves the test early, so the silent source does not linger for
    // later tests. `pactl` prints the module's number with a line break, hence the trimming.
    const auto unplug = qScopeGuard([&] { runTool("pactl", {"unload-module", silence.trimmed()}); });
    runTool("pactl", {"set-default-source", "silence"});

    const auto passesInputTest = [this] {
        screen().click("Test Recording for 5 Seconds");
        EXPECT_TRUE(waitUntil(isMicrophoneOpen));
        speakIntoMicrophone();
        // The recording ends by itself. Only afterwards is the outcome read, once and without
        // waiting.
        EXPECT_TRUE(waitUntil([] { return !isMicrophoneOpen(); }));
        EXPECT_TRUE(screen().shows("Confirm the microphone is working."));
        return screen().texts().contains("Test passed");
    };

    launch();
    openPane("Audio");
    // The silent default has to fail first. Otherwise a later pass would say nothing about the
    // chosen device.
    EXPECT_FALSE(passesInputTest());
    select("Device", 2);
    expectNowAndAfterARestart([&] {
        openPane("Audio");
        EXPECT_TRUE(passesInputTest());
        expectDictationToWork();
    });

    // The pane stays open while the tray menu changes the device, so the window must follow a
    // change made outside it.
    openPane("Audio");
    menus().openTrayMenu();
    AppMenus::choose(4);
    AppMenus::choose(2); // Two below the automatic entry, on which the submenu opens.
    EXPECT_TRUE(screen().shows("Silence"));
    // The preference holds the source's name, "silence", while the window shows its description,
    // "Silence".
    EXPECT_EQ(preferences().selectedMicrophoneID, "silence");
}

TEST_F(ChangingSettings, OtherApplicationsAreLoweredOnlyWhileTheSwitchIsOn)
{
    // The volume is read before the dictation ends, and must be back at 70% afterwards.
    const auto expectVolumeWhileDictating = [](const QByteArray& percentage) {
        TargetProgram field(Kind::qtField);
        beginDictation();
        speakIntoMicrophone();
        EXPECT_TRUE(volumeBecomes(percentage));
        endDictation();
        expectSpokenWordsIn(field);
        EXPECT_TRUE(volumeBecomes("70%"));
    };
    // A known starting level, which is both the one to return to and the one to keep while the
    // switch is off.
    runTool("pactl", {"set-sink-volume", "speakers", "70%"});

    launch();
    openPane("App");
    screen().click("Lower Other Apps During Dictation");
    expectNowAndAfterARestart([&] { expectVolumeWhileDictating("0%"); });

    openPane("App");
    screen().click("Lower Other Apps During Dictation");
    expectVolumeWhileDictating("70%");
}

TEST_F(ChangingSettings, AListedApplicationIsRefusedUntilTheListAllowsIt)
{
    launch();
    {
        // Runs while the menu of running applications is opened, so that position 1 is this
        // program. It closes with the block, and the later checks use a new instance.
        const TargetProgram theOnlyOtherApplication(Kind::qtField);
        openPane("App");
        scrollDownTo("Add Domain");
        screen().typeInto("example.com", "https://www.Example.org/mail");
        screen().click("Add");
        ASSERT_TRUE(screen().shows("Remove from list: example.org"));
        select("Running…", 1);
        ASSERT_TRUE(screen().shows("qt-field"));
    }

    expectNowAndAfterARestart([&] {
        const TargetProgram field(Kind::qtField);
        tapKeys({keycode::rightControl});
        EXPECT_TRUE(screen().shows("已在此应用停用听写"));
        EXPECT_FALSE(isMicrophoneOpen());

        openPane("App");
        EXPECT_TRUE(screen().shows("Remove from list: example.org"));
    });

    openPane("App");
    // Turns the meaning of the list round. The entry that blocked the field a moment ago now
    // permits it.
    select("Mode", 2);
    ASSERT_TRUE(screen().shows("Voice input works only in listed apps"));
    expectDictationToWork();
}

TEST_F(ChangingSettings, TheLoginItemStartsTheProgramUntilItIsSwitchedOff)
{
    const QString entry = folders.configuration + "/autostart/com.orvel.tavelin.desktop";
    // Removes an entry left from before, so that the file read below can only come from the
    // switch.
    QFile::remove(entry);

    launch();
    openPane("App");
    screen().click("Launch at Login");
    ASSERT_TRUE(waitUntil([this] { return preferences().launchAtLogin; }));

    // Cuts out the rest of the line after "Exec=": "[Desktop Entry]\nExec=/a/b --c\nType=x" gives
    // "/a/b --c".
    const QString command = QString::fromUtf8(readFile(entry).value_or("")).section("\nExec=", 1).section('\n', 0, 0);
    // The shell splits the command into words, and `exec` lets the program take the shell's place,
    // so the launched process is the program itself.
    launch({"-c", "exec " + command}, "/bin/sh");

    openPane("App");
    screen().click("Launch at Login");
    ASSERT_TRUE(waitUntil([this] { return !preferences().launchAtLogin; }));
    // The entry must be gone once the preference is stored, and the restart must not write it
    // again.
    expectNowAndAfterARestart([&] { EXPECT_FALSE(QFile::exists(entry)); });
}

} // namespace
} // namespace tavelin::test
