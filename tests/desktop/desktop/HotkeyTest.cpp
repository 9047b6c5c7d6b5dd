/*
 * Presses real keys on a desktop and checks two things: which hotkey callbacks were raised, and
 * which keys still reached a focused text field. Callbacks append their names to one list, while
 * the field logs the keys it receives. Key handling is asynchronous, so awaitKeyboard() sends a
 * marker key through the same keyboard and waits for it to arrive. It has to follow every change
 * of shortcuts before keys are pressed, and takeEvents() calls it before reading the list.
 */
#include "desktop/HotkeyService.h"
#include "support/desktop/RealDesktop.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <ranges>

namespace tavelin::test {
namespace {

using namespace keycode;
using testing::ElementsAre;

/// Remembers the keys that reach it, but for modifiers.
struct Field : QLineEdit {
    QList<int> keys;

    void keyPressEvent(QKeyEvent* event) override
    {
        static const QList<int> modifiers{Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Meta,   Qt::Key_Alt,
                                          Qt::Key_Super_L, Qt::Key_CapsLock, Qt::Key_NumLock};
        // Repeats are dropped because a key held a little longer on a slow machine would otherwise
        // be logged several times.
        if (!event->isAutoRepeat() && !modifiers.contains(event->key()))
            keys << event->key();
        // Passed on so that the field still edits, copies and pastes as usual.
        QLineEdit::keyPressEvent(event);
    }
};

class Hotkeys : public RealDesktop {
protected:
    void SetUp() override
    {
        showAndFocus(field);
        // The inner lambda takes any arguments, so one helper fits callbacks of different
        // signatures.
        const auto note = [this](const char* name) { return [this, name](auto...) { events << name; }; };
        hotkeys.onCancel = note("cancel");
        hotkeys.onHandsFreeToggle = note("handsFree");
        hotkeys.onAskAnythingToggle = note("ask");
        hotkeys.onSpeakEnglishToggle = note("english");
        hotkeys.onPasteLastResult = note("paste");
        hotkeys.onTranslateSelection = note("translate");
        hotkeys.onScreenshotTranslate = note("screenshot");
        hotkeys.onTypingActivity = note("typing");
        ASSERT_TRUE(hotkeys.startEventTap());
        awaitKeyboard();
    }

    /// The keyboard works in order, so once a key of ours has gone out, all that was asked of it before is in force.
    void awaitKeyboard()
    {
        EXPECT_TRUE(resultOf<bool>([this](auto done) { platform.keyboard.send({{}, Qt::Key_F12}, done); }));
        // The marker is taken out of the log again, so that tests can compare the remaining keys
        // exactly.
        EXPECT_TRUE(waitUntil([this] { return field.keys.removeAll(Qt::Key_F12) > 0; }));
    }

    /// What was raised since the last call.
    QStringList takeEvents()
    {
        awaitKeyboard();
        return std::exchange(events, {});
    }

    Field field;
    QStringList events;
    // Declared last and so destroyed first, while the list that its callbacks write to still
    // exists.
    HotkeyService hotkeys{scheduler, platform.keyboard, {}};
};

TEST_F(Hotkeys, DefaultShortcutsFireAndNeverReachTheApplication)
{
    // The order matches the list of names below. Right Ctrl is a shortcut alone and also begins
    // the next two, so comparing the whole list shows that those do not raise "handsFree" as well.
    const auto pressAll = [] {
        tapKeys({rightControl});
        tapKeys({rightControl, leftShift});
        tapKeys({rightControl, space});
        tapKeys({leftControl, super, v});
        tapKeys({super, leftControl, t});
        tapKeys({leftControl, super, s});
    };
    const QStringList all{"handsFree", "ask", "english", "paste", "translate", "screenshot"};
    pressAll();
    EXPECT_EQ(takeEvents(), all);

    runTool("xdotool", {"key", "66", "77"}); // Caps Lock and Num Lock
    // Discards whatever the lock keys themselves raised. Both locks stay switched on for the
    // rounds that follow.
    takeEvents();
    // Under the Russian layout the same keys produce other letters, so the shortcuts must not
    // depend on the letter typed.
    for (const char* layout : {"us", "ru"}) {
        runTool("setxkbmap", {layout});
        pressAll();
        EXPECT_EQ(takeEvents(), all) << layout;
    }
    EXPECT_THAT(field.keys, ElementsAre());
}

TEST_F(Hotkeys, OtherKeysStayWithTheApplication)
{
    field.setText("kept");
    // Selected so that Ctrl+C has something to copy; the clipboard then proves that the key did
    // its work in the field.
    field.selectAll();
    tapKeys({rightControl, c});
    tapKeys({leftControl, space});
    tapKeys({escape});
    tapKeys({k});
    // A click falls between the press and the release of key 105, and the events expected below
    // hold nothing for it.
    runTool("xdotool", {"mousemove", "5", "500", "keydown", "105", "click", "1", "keyup", "105"});
    showAndFocus(field);

    // Escape raises "cancel" and the plain letter raises "typing"; the two Ctrl combinations raise
    // nothing. All four keys still reach the field.
    EXPECT_THAT(takeEvents(), ElementsAre("cancel", "typing"));
    EXPECT_THAT(field.keys, ElementsAre(Qt::Key_C, Qt::Key_Space, Qt::Key_Escape, Qt::Key_K));
    EXPECT_EQ(readFromOutside(), "kept");
}

TEST_F(Hotkeys, ChangedShortcutsTakeEffectAndStoppingGivesTheKeysBack)
{
    GlobalShortcutChoices choices;
    choices.handsFree.preset = HandsFreeShortcutChoice::rightOptionShift;
    choices.askAnything.preset = AskAnythingShortcutChoice::optionCommandSlash;
    choices.speakEnglish.preset = SpeakEnglishShortcutChoice::controlCommandE;
    // A recorded shortcut instead of a preset, pressed below with super, left Shift and K.
    choices.pasteLast.custom = RecordedShortcut{40, 0x120000, "K"};
    hotkeys.updateShortcuts(choices);
    // Without this wait the first keys could go out while the old shortcuts are still in force.
    awaitKeyboard();

    // The left Alt key must not answer for the preset that names the right one, so only the next
    // line accounts for the single "handsFree".
    tapKeys({leftAlt, leftShift});
    tapKeys({rightAlt, leftShift});
    tapKeys({leftAlt, super, slash});
    tapKeys({leftControl, super, e});
    tapKeys({super, leftShift, k});
    // This raised "english" by default. With that shortcut moved, the space goes to the field,
    // where it is the first key logged.
    tapKeys({rightControl, space});
    EXPECT_THAT(takeEvents(), ElementsAre("handsFree", "ask", "english", "paste"));

    hotkeys.stopEventTap();
    awaitKeyboard();
    // The same keys raised "english" a moment ago; after the stop they must reach the field as E.
    tapKeys({leftControl, super, e});
    EXPECT_THAT(takeEvents(), ElementsAre());
    EXPECT_THAT(field.keys, ElementsAre(Qt::Key_Space, Qt::Key_E));
}

/// Only the one action has a shortcut, so that nothing else can answer in its place.
template <class Preset>
GlobalShortcutChoices only(ShortcutSetting<Preset> GlobalShortcutChoices::*field, Preset preset)
{
    // The empty braces leave every action unset, whereas a service given plain default choices
    // answers to six shortcuts.
    GlobalShortcutChoices choices{{}, {}, {}, {}, {}, {}};
    choices.*field = {preset};
    return choices;
}

TEST_F(Hotkeys, EveryPresetFiresAndIsKeptFromTheApplication)
{
    using G = GlobalShortcutChoices;
    using enum HandsFreeShortcutChoice;
    // Keys are listed in the order they are pressed. Some combinations appear for two actions,
    // such as right Ctrl with space for "english" and "translate", which is why each case sets one
    // action alone.
    const struct {
        GlobalShortcutChoices choices;
        std::vector<int> keys;
        const char* event;
    } cases[] = {
        {only(&G::handsFree, fn), {rightControl}, "handsFree"},
        {only(&G::handsFree, leftOptionShift), {leftAlt, leftShift}, "handsFree"},
        {only(&G::handsFree, rightOptionShift), {rightAlt, leftShift}, "handsFree"},
        {only(&G::askAnything, AskAnythingShortcutChoice::fnShift), {rightControl, leftShift}, "ask"},
        {only(&G::askAnything, AskAnythingShortcutChoice::controlOptionSpace), {leftControl, leftAlt, space}, "ask"},
        {only(&G::askAnything, AskAnythingShortcutChoice::controlCommandSlash), {leftControl, super, slash}, "ask"},
        {only(&G::askAnything, AskAnythingShortcutChoice::optionCommandSlash), {leftAlt, super, slash}, "ask"},
        {only(&G::speakEnglish, SpeakEnglishShortcutChoice::fnSpace), {rightControl, space}, "english"},
        {only(&G::speakEnglish, SpeakEnglishShortcutChoice::controlCommandE), {leftControl, super, e}, "english"},
        {only(&G::speakEnglish, SpeakEnglishShortcutChoice::optionCommandE), {leftAlt, super, e}, "english"},
        {only(&G::pasteLast, PasteLastShortcutChoice::controlCommandV), {leftControl, super, v}, "paste"},
        {only(&G::pasteLast, PasteLastShortcutChoice::optionCommandV), {leftAlt, super, v}, "paste"},
        {only(&G::pasteLast, PasteLastShortcutChoice::controlOptionV), {leftControl, leftAlt, v}, "paste"},
        {only(&G::translateSelection, TranslateSelectionShortcutChoice::fnSpace), {rightControl, space}, "translate"},
        {only(&G::translateSelection, TranslateSelectionShortcutChoice::fnShift),
         {rightControl, leftShift},
         "translate"},
        {only(&G::translateSelection, TranslateSelectionShortcutChoice::controlCommandT),
         {leftControl, super, t},
         "translate"},
        {only(&G::translateSelection, TranslateSelectionShortcutChoice::optionCommandT),
         {leftAlt, super, t},
         "translate"},
        {only(&G::screenshotTranslate, ScreenshotTranslateShortcutChoice::controlCommandS),
         {leftControl, super, s},
         "screenshot"},
        {only(&G::screenshotTranslate, ScreenshotTranslateShortcutChoice::optionCommandS),
         {leftAlt, super, s},
         "screenshot"},
        {only(&G::screenshotTranslate, ScreenshotTranslateShortcutChoice::controlShiftT),
         {leftControl, leftShift, t},
         "screenshot"},
    };
    for (const auto& [choices, keys, event] : cases) {
        hotkeys.updateShortcuts(choices);
        awaitKeyboard();
        // Pressed one by one and released in reverse: left Ctrl, super, slash go down, then slash,
        // super, left Ctrl come up. The partial combinations on the way must raise nothing, since
        // exactly one event is expected.
        for (const int key : keys)
            pressKeys({key});
        for (const int key : keys | std::views::reverse)
            releaseKeys({key});
        EXPECT_THAT(takeEvents(), ElementsAre(event)) << testing::PrintToString(keys);
    }
    // Checked once for all cases together, as the log is never emptied in between.
    EXPECT_THAT(field.keys, ElementsAre());
}

TEST_F(Hotkeys, PastingWhileItsShortcutIsStillDownIsNeitherTypingNorAShortcut)
{
    pressKeys({leftControl, super, v});
    // The callback has to come while the keys are still down, because they are released only after
    // the paste.
    ASSERT_TRUE(waitUntil([this] { return events.contains("paste"); }));
    EXPECT_TRUE(paste("again"));
    releaseKeys({v, super, leftControl});
    // Exactly the pasted text: a V that slipped through from the held shortcut would show here.
    EXPECT_EQ(field.text(), "again");

    // Right Ctrl comes up first, during our grab, and must not stick.
    pressKeys({rightControl, space});
    releaseKeys({rightControl, space});
    // Fires only if right Ctrl is known to be up again; a stale press would spoil the lone tap.
    tapKeys({rightControl});
    // No "typing" in between, and "paste" only once, although the paste ran with its own shortcut
    // held down.
    EXPECT_THAT(takeEvents(), ElementsAre("paste", "english", "handsFree"));
}

} // namespace
} // namespace tavelin::test
