#include "desktop/HotkeyService.h"
#include "desktop/ShortcutLabels.h"
#include "desktop/TypingActivityTracker.h"
#include "model/KeyNames.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"
#include "support/model/ScopedLocale.h"
#include "support/platform/FakeKeyboard.h"

namespace tavelin::test {
namespace {

using enum Modifier;
using testing::ElementsAre;

template <class Preset>
QString presetNames()
{
    QStringList names;
    for (const Preset preset : allCases<Preset>())
        names << displayName(preset);
    return names.join(", ");
}

TEST(ShortcutLabels, NameEveryPresetARecordingAndNothing)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    EXPECT_EQ(presetNames<HandsFreeShortcutChoice>(), "Fn, Left Option + Shift, Right Option + Shift");
    EXPECT_EQ(presetNames<AskAnythingShortcutChoice>(),
              "Fn + Shift, Ctrl + Option + Space, Ctrl + Cmd + /, Option + Cmd + /");
    EXPECT_EQ(presetNames<SpeakEnglishShortcutChoice>(), "Fn + Space, Ctrl + Cmd + E, Option + Cmd + E");
    EXPECT_EQ(presetNames<PasteLastShortcutChoice>(), "Ctrl + Cmd + V, Option + Cmd + V, Ctrl + Option + V");
    EXPECT_EQ(presetNames<TranslateSelectionShortcutChoice>(),
              "Fn + Space, Fn + Shift, Ctrl + Cmd + T, Option + Cmd + T");
    EXPECT_EQ(presetNames<ScreenshotTranslateShortcutChoice>(), "Ctrl + Cmd + S, Option + Cmd + S, Ctrl + Shift + T");

    EXPECT_EQ(pasteLastShortcutLabel({PasteLastShortcutChoice::optionCommandV, {{40, 0x130100, "K"}}}),
              "Cmd + Shift + K");
    EXPECT_EQ(pasteLastShortcutLabel({.custom = {{96, 0x10000, "F5"}}}), "F5");
    EXPECT_EQ(pasteLastShortcutLabel({}), "Disabled");

    const ScopedLocale chinese(L10n::AppLocale::zhHans);
    EXPECT_EQ(pasteLastShortcutLabel({}), "已关闭");
    EXPECT_EQ(displayName(HandsFreeShortcutChoice::leftOptionShift), "左 Option + Shift");
}

TEST(KeyNames, NameTheKeysThatWorkHere)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    const std::pair<const char*, const char*> cases[] = {
        {"Tap Fn, and speak.", "Tap Right Ctrl, and speak."},
        {"再轻点 Fn,Tavelin 自动整理", "再轻点右 Ctrl,Tavelin 自动整理"},
        {"Left Option + Cmd + /", "Left Alt + Super + /"},
        {"⌃ ⌥ ⌘", "Ctrl Alt Super"},
        {"Optional/Missing", "Optional/Missing"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(withPlatformKeyNames(text), expected);
        EXPECT_EQ(withPlatformKeyNames(expected), expected);
    }
    const ScopedLocale chinese(L10n::AppLocale::zhHans);
    EXPECT_EQ(withPlatformKeyNames("Fn + Space"), "右 Ctrl + Space");
}

TEST(ShortcutConflicts, AreFoundForEachPairWithTheSameKeys)
{
    GlobalShortcutChoices choices;
    EXPECT_THAT(conflicts(choices), ElementsAre());

    choices.translateSelection.preset = TranslateSelectionShortcutChoice::fnSpace;
    choices.handsFree.custom = RecordedShortcut{49, 0x800100, "Space"};
    choices.pasteLast = {};
    choices.screenshotTranslate = {};
    QStringList titles;
    for (const ShortcutConflict& conflict : conflicts(choices))
        titles << conflict.title;
    EXPECT_THAT(titles,
                ElementsAre("免按住模式 和 翻译 使用同一个快捷键", "免按住模式 和 翻译选中文本 使用同一个快捷键",
                            "翻译 和 翻译选中文本 使用同一个快捷键"));
}

TEST(RecordedShortcuts, AreReadByTheirKeyCodeAndFailingThatByTheirLabel)
{
    const auto chordFor = [](const RecordedShortcut& recorded) {
        const ShortcutBinding first = shortcutBindings({.handsFree = {.custom = recorded}}).front();
        return first.action == ShortcutAction::handsFree ? std::optional(first.chord) : std::nullopt;
    };
    EXPECT_EQ(chordFor({6, 0x100000, "Я"}), KeyChord(command, Qt::Key_Z));
    EXPECT_EQ(chordFor({44, 0x40000, "/"}), KeyChord(control, Qt::Key_Slash));
    EXPECT_EQ(chordFor({122, 0, ""}), KeyChord({}, Qt::Key_F1));
    EXPECT_EQ(chordFor({105, 0, "F13"}), KeyChord({}, Qt::Key_F13));
    EXPECT_EQ(chordFor({58, 0xC0000, "Option"}), KeyChord(control | option));
    EXPECT_EQ(chordFor({999, 0x40000, "unheard of"}), std::nullopt);
}

class Hotkeys : public testing::Test {
protected:
    Hotkeys()
    {
        const auto note = [this](const char* name) { return [this, name] { events << name; }; };
        hotkeys.onHandsFreeToggle = note("handsFree");
        hotkeys.onAskAnythingToggle = note("ask");
        hotkeys.onSpeakEnglishToggle = note("english");
        hotkeys.onTranslateSelection = note("translate");
        hotkeys.onShortcutHoldCoaching = [this](const auto& notice) {
            events << "coach " + notice.shortcutDisplayName;
        };
        hotkeys.onShortcutHoldCoachingReleased = note("released");
        EXPECT_TRUE(hotkeys.startEventTap());
    }

    QStringList takeEvents() { return std::exchange(events, {}); }

    ManualScheduler scheduler;
    FakeKeyboard keyboard{scheduler};
    QStringList events;
    HotkeyService hotkeys{scheduler, keyboard, {}};
};

TEST_F(Hotkeys, AShortPressIsATapAndALongOneIsCoached)
{
    keyboard.hold(fn);
    scheduler.advance(590ms);
    keyboard.hold({});
    scheduler.advance(1s);
    EXPECT_THAT(takeEvents(), ElementsAre("handsFree"));

    keyboard.hold(fn);
    scheduler.advance(610ms);
    EXPECT_THAT(takeEvents(), ElementsAre("coach Fn"));
    keyboard.hold({});
    EXPECT_THAT(takeEvents(), ElementsAre("released"));
}

TEST_F(Hotkeys, ChordsAndOtherApplicationsShortcutsAreNoTaps)
{
    for (const Modifiers step : {Modifiers(fn), fn | shift, Modifiers(fn), Modifiers()})
        keyboard.hold(step);
    keyboard.tap(fn, Qt::Key_Space);
    EXPECT_THAT(takeEvents(), ElementsAre("ask", "english"));

    keyboard.tap(fn | shift, Qt::Key_C);
    keyboard.tap(fn | command);
    keyboard.hold(fn);
    keyboard.click();
    scheduler.advance(1s);
    keyboard.hold({});
    EXPECT_THAT(takeEvents(), ElementsAre());
}

TEST_F(Hotkeys, TheEarlierActionWinsAndAChangeForgetsAPendingHold)
{
    keyboard.hold(fn);
    hotkeys.updateShortcuts({.translateSelection = {TranslateSelectionShortcutChoice::fnSpace}});
    scheduler.advance(1s);
    keyboard.hold({});
    keyboard.tap(fn, Qt::Key_Space);
    EXPECT_THAT(takeEvents(), ElementsAre("english"));

    // With dictation on other keys, Fn alone is neither a shortcut nor worth a notice.
    hotkeys.updateShortcuts({.handsFree = {HandsFreeShortcutChoice::leftOptionShift}});
    keyboard.hold(fn);
    scheduler.advance(1s);
    keyboard.hold({});
    keyboard.tap(option | rightOption | shift);
    keyboard.tap(option | leftOption | shift);
    EXPECT_THAT(takeEvents(), ElementsAre("handsFree"));
}

TEST_F(Hotkeys, StoppingEndsTheCoachingAndAMissingKeyboardIsReported)
{
    keyboard.hold(fn);
    scheduler.advance(1s);
    hotkeys.stopEventTap();
    EXPECT_THAT(takeEvents(), ElementsAre("coach Fn", "released"));

    keyboard.available = false;
    EXPECT_FALSE(hotkeys.startEventTap());
    EXPECT_THAT(keyboard.reserved, ElementsAre());
}

TEST(TypingActivity, FiresOnceForEachUnbrokenSegment)
{
    TypingActivityTracker tracker;
    std::vector<int> firedAt;
    for (const int second : {0, 3, 6, 9, 12, 15, 18, 22, 25, 28, 31, 34, 36, 37, 38}) {
        tracker.onSustainedTyping = [&] { firedAt.push_back(second); };
        tracker.recordKey(Date{Seconds(second)});
    }
    EXPECT_THAT(firedAt, ElementsAre(15, 37));
}

} // namespace
} // namespace tavelin::test
