#include "desktop/Applications.h"
#include "platform/BuildValues.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"
#include "support/desktop/FakeDesktop.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using PasteResponse = FakeDesktop::PasteResponse;

class Services : public testing::Test {
protected:
    Services() { desktop.clipboard.copy("mine", 1); }

    void paste(const QString& text)
    {
        desktop.services.inserter.pasteText(text,
                                            [this](PasteOutcome outcome) { results.push_back(outcome.inserted); });
    }

    void copy()
    {
        desktop.services.selection.copySelectedText(1, 3, [this](const auto& outcome) { copied = outcome; });
    }

    FocusReading read()
    {
        FocusReading reading;
        desktop.services.selection.focusedTextContext([&](const FocusReading& found) { reading = found; });
        scheduler.advance(300ms);
        return reading;
    }

    ManualScheduler scheduler;
    FakeDesktop desktop{scheduler};
    std::vector<bool> results;
    std::optional<SelectionService::ReadOutcome> copied;
};

TEST_F(Services, ReadingKeepsTheEndOfTheTextAndTheStartOfTheMarkup)
{
    const QString family = "👨‍👩‍👧";
    desktop.select("start" + family.repeated(1000));
    desktop.field().html = QString("<p>").repeated(1000);
    desktop.field().editable.reset();

    const FocusedTextContext context = read().context.value();
    EXPECT_EQ(context.text, family.repeated(1000));
    EXPECT_EQ(context.selectedText, context.text);
    EXPECT_EQ(context.characterCount, 1005);
    EXPECT_EQ(context.html.value().size(), 2000);
    EXPECT_EQ(context.htmlCharacterCount, 3000);
    EXPECT_EQ(context.elementEditable, true);
}

TEST_F(Services, ThePrivacyGateWithholdsContentButNotRoleAndDomain)
{
    desktop.field() = {.role = secureTextFieldRole, .title = "Password", .documentURL = "https://www.bank.test/in"};
    const FocusReading reading = read();
    EXPECT_FALSE(reading.context);
    EXPECT_EQ(reading.accessContext,
              FocusedTextContext({.elementRole = secureTextFieldRole, .documentDomain = "bank.test"}));

    desktop.accessibility.frozen = true;
    desktop.workspace.frontmost.reset();
    EXPECT_FALSE(read().accessContext);
    EXPECT_EQ(desktop.services.selection.activeAppSnapshot().name, "Unknown App");
}

TEST_F(Services, APasteIsJudgedByTheValueAndTheSelection)
{
    for (const char* replacement : {"size", "same"}) {
        desktop.field().value = "";
        desktop.select("same");
        paste(replacement);
        scheduler.advance(FakeDesktop::pasteOrCopyTime);
    }
    desktop.pasteResponse = PasteResponse::reject;
    paste("rejected");
    scheduler.advance(FakeDesktop::failureTime);
    desktop.accessibility.element.reset();
    paste("unreadable");
    scheduler.advance(FakeDesktop::pasteOrCopyTime);
    desktop.keyboard.available = false;
    paste("unsent");
    scheduler.advance(0s);

    EXPECT_THAT(results, ElementsAre(true, true, false, true, false));
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, TheClipboardWaitsForTheTargetButNotForever)
{
    desktop.pasteResponse = PasteResponse::ignore;
    paste("late");
    scheduler.advance(0s);
    desktop.clipboard.fetch(FakeDesktop::appProcess + 1); // A clipboard manager.
    scheduler.advance(2s);
    desktop.takePaste(desktop.clipboard);
    scheduler.advance(FakeDesktop::pasteOrCopyTime);
    EXPECT_EQ(desktop.field().value, "late");
    EXPECT_EQ(desktop.clipboard.text(), "mine");

    paste("never");
    scheduler.advance(4s);
    EXPECT_THAT(results, ElementsAre(true, false));
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, ABrowserThatFetchesAgainLateStillGetsTheText)
{
    desktop.pasteResponse = PasteResponse::ignore;
    paste("twice");
    scheduler.advance(0s);
    desktop.clipboard.fetch(FakeDesktop::appProcess);
    scheduler.advance(400ms);
    desktop.takePaste(desktop.clipboard);
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_EQ(desktop.field().value, "twice");
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, OnlyTheTargetsOwnFetchMeansTheTextArrived)
{
    constexpr ProcessID other = FakeDesktop::appProcess + 1;
    // A clipboard manager takes the text from a window without a field that takes nothing.
    desktop.accessibility.element.reset();
    desktop.pasteResponse = PasteResponse::ignore;
    paste("taken by a manager");
    scheduler.advance(0s);
    desktop.clipboard.fetch(other);
    scheduler.advance(4s);

    // Another window takes the focus just before the key, and with it the text; its field changes.
    desktop.accessibility.element = FocusedElement{.role = "AXTextArea", .editable = true, .value = ""};
    desktop.pasteResponse = PasteResponse::accept;
    const Callback<KeyChord> receive = desktop.keyboard.onSent;
    for (const bool targetFetchedFirst : {false, true}) {
        desktop.bringToFront("Editor", "org.example.Editor", "Notes");
        desktop.keyboard.onSent = [&, targetFetchedFirst](KeyChord chord) {
            if (targetFetchedFirst)
                desktop.clipboard.fetch(FakeDesktop::appProcess);
            desktop.workspace.frontmost = RunningApplication{{"org.example.Other", "Other"}, other, "Other", 2};
            receive(chord);
        };
        paste("taken elsewhere");
        scheduler.advance(4s);
    }

    EXPECT_THAT(results, ElementsAre(false, false, true));
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, WithNothingInFrontThePasteIsRefusedAtOnce)
{
    const RunningApplication editor = desktop.workspace.frontmost.value();
    for (const std::optional<RunningApplication>& front :
         {std::optional<RunningApplication>(), std::optional(RunningApplication{.window = 1, .isDesktop = true})}) {
        desktop.workspace.frontmost = front;
        paste("nowhere");
        scheduler.advance(0s);
    }
    EXPECT_THAT(results, ElementsAre(false, false));
    EXPECT_THAT(desktop.keyboard.sent, ElementsAre());
    EXPECT_EQ(desktop.clipboard.text(), "mine");

    desktop.workspace.frontmost = editor;
    paste("somewhere");
    scheduler.advance(FakeDesktop::pasteOrCopyTime);
    EXPECT_THAT(results, ElementsAre(false, false, true));
}

TEST_F(Services, APhraseIsSpacedFromTheWordBeforeTheCaretOnlyWhereTyped)
{
    desktop.field().textBeforeCaret = "";
    for (const char* text : {"first", "second", "\n你好", "world", " \"", "quoted", "\"", "after"})
        paste(text);
    scheduler.advance(1s);
    EXPECT_EQ(desktop.field().value, "first second\n你好world \"quoted\" after");

    // The user chose the bounds of a selection, inside a word too.
    desktop.select("orl");
    paste("x");
    scheduler.advance(1s);
    EXPECT_EQ(desktop.field().value, "first second\n你好wxd \"quoted\" after");

    // Unread, the caret may stand anywhere.
    desktop.field().textBeforeCaret.reset();
    paste("third");
    scheduler.advance(1s);
    EXPECT_EQ(desktop.field().value, "first second\n你好wxd \"quoted\" afterthird");
    EXPECT_EQ(results, std::vector<bool>(10, true));
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, WhileAnOwnerIsSilentNothingTakesItsClipboard)
{
    desktop.clipboard.ownerIsSilent = true;
    paste("held back");
    desktop.select("chosen");
    copy();
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_EQ(copied, SelectionService::ReadOutcome({"chosen", 1, "accessibility"}));

    // A terminal is given the primary selection as well, and its silent owner gives the clipboard back.
    desktop.clipboard.ownerIsSilent = false;
    desktop.bringToFront("Konsole", "org.kde.konsole");
    desktop.primarySelection.copy("selected", FakeDesktop::appProcess + 1);
    desktop.primarySelection.ownerIsSilent = true;
    paste("held back");
    scheduler.advance(FakeDesktop::failureTime);

    EXPECT_THAT(results, ElementsAre(false, false));
    EXPECT_THAT(desktop.keyboard.sent, ElementsAre());
    EXPECT_EQ(desktop.clipboard.text(), "mine");
    EXPECT_EQ(desktop.primarySelection.text(), "selected");
}

TEST_F(Services, NoTextGoesToAWindowThatCameToTheFrontMeanwhile)
{
    for (const auto& moveOn : std::initializer_list<std::function<void(RunningApplication&)>>{
             [](RunningApplication& front) { ++front.window; }, [](RunningApplication& front) { ++front.process; }}) {
        desktop.bringToFront("Editor", "org.example.Editor", "Notes");
        paste("elsewhere");
        moveOn(desktop.workspace.frontmost.value());
        scheduler.advance(FakeDesktop::failureTime);
    }
    EXPECT_THAT(results, ElementsAre(false, false));
    EXPECT_THAT(desktop.keyboard.sent, ElementsAre());
    EXPECT_EQ(desktop.clipboard.text(), "mine");
    EXPECT_EQ(desktop.field().value, "");
}

TEST_F(Services, OverlappingPastesAndCopiesTakeTurns)
{
    paste("one ");
    copy();
    paste("two");
    scheduler.advance(2s);
    EXPECT_EQ(desktop.field().value, "one two");
    EXPECT_FALSE(copied.value());
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, CopyingRetriesTrimsAndPutsTheClipboardBack)
{
    copy();
    scheduler.advance(120ms);
    desktop.select("  chosen\n");
    scheduler.advance(150ms);
    EXPECT_EQ(copied, SelectionService::ReadOutcome({"chosen", 2, "copy_shortcut"}));
    EXPECT_EQ(desktop.clipboard.text(), "mine");

    desktop.keyboard.sent.clear();
    desktop.select(" ");
    copy();
    scheduler.advance(FakeDesktop::failureTime);
    EXPECT_FALSE(copied.value());
    EXPECT_EQ(desktop.keyboard.sent.size(), 3U);
    EXPECT_EQ(desktop.clipboard.text(), "mine");
}

TEST_F(Services, ACopyThatComesTooLateIsUndoneButNotTheUsersOwn)
{
    struct Case {
        Seconds delay;
        ProcessID owner;
        const char* kept;
    };
    for (const auto& [delay, owner, kept] :
         {Case{700ms, FakeDesktop::appProcess, "mine"}, Case{700ms, FakeDesktop::appProcess + 1, "new"},
          Case{2s, FakeDesktop::appProcess, "new"}}) {
        desktop.clipboard.copy("mine", 1);
        copy();
        scheduler.advance(delay);
        desktop.clipboard.copy("new", owner);
        scheduler.advance(2s);
        EXPECT_EQ(desktop.clipboard.text(), kept);
    }
}

TEST_F(Services, NoCopyKeyGoesToATerminalOrAPasswordField)
{
    desktop.select("chosen");
    desktop.field().role = secureTextFieldRole;
    copy();
    scheduler.advance(1s);
    EXPECT_FALSE(copied.value());

    desktop.bringToFront("Konsole", "org.kde.konsole");
    desktop.accessibility.element.reset();
    desktop.primarySelection.copy("ls -l", FakeDesktop::appProcess);
    copy();
    desktop.services.inserter.undo(nullptr);
    scheduler.advance(1s);
    EXPECT_EQ(copied.value().value().text, "ls -l");
    EXPECT_THAT(desktop.keyboard.sent, ElementsAre());
}

TEST_F(Services, OnlyAnApplicationWithAnUndoKeyIsOfferedOrSentIt)
{
    std::vector<PasteOutcome> outcomes;
    std::vector<bool> pressed;
    const auto pasteAndUndo = [&] {
        desktop.services.inserter.pasteText("text", [&](PasteOutcome outcome) { outcomes.push_back(outcome); });
        scheduler.advance(1s);
        desktop.services.inserter.undo([&](bool sent) { pressed.push_back(sent); });
        scheduler.advance(1s);
    };
    pasteAndUndo();
    desktop.bringToFront("Konsole", "org.kde.konsole");
    pasteAndUndo();
    desktop.bringToFront("Editor", "org.example.Editor");
    desktop.field().isTerminal = true;
    pasteAndUndo();
    desktop.workspace.frontmost = RunningApplication{.window = 1, .isDesktop = true};
    pasteAndUndo();

    EXPECT_THAT(outcomes,
                ElementsAre(PasteOutcome{true, true}, PasteOutcome{true, false}, PasteOutcome{true, false},
                            PasteOutcome{false, false}));
    EXPECT_THAT(pressed, ElementsAre(true, false, false, false));
    EXPECT_EQ(desktop.undoCount, 1);
}

TEST_F(Services, InputMonitoringOpensItsSettingsOnlyWhileDenied)
{
    PermissionService& permissions = desktop.services.permissions;
    int completions = 0;
    permissions.requestInputMonitoring(true, [&] { ++completions; });
    scheduler.advance(201ms);
    desktop.permissions.missing = {SystemPermission::inputMonitoring};
    permissions.requestInputMonitoring(false, [&] { ++completions; });
    permissions.requestInputMonitoring(true, [&] { ++completions; });
    scheduler.advance(199ms);
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre());
    scheduler.advance(2ms);
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::inputMonitoring));
    EXPECT_EQ(completions, 3);
}

TEST_F(Services, RunningApplicationsAreSortedWithoutOursAndNamelessOnes)
{
    desktop.workspace.running = {{{"b", "Beta"}},
                                 {{releaseBundleIdentifier, "Tavelin"}},
                                 {{std::nullopt, "Ghost"}},
                                 {{"gamma", std::nullopt}},
                                 {{"a", "alpha"}}};
    EXPECT_THAT(runningApplicationChoices(desktop.workspace),
                ElementsAre(ApplicationChoice{"a", "alpha"}, ApplicationChoice{"b", "Beta"},
                            ApplicationChoice{"gamma", "gamma"}));
}

} // namespace
} // namespace tavelin::test
