/*
 * Pastes, selects and reads text in live programs (an editor, a Qt field, a browser, terminals)
 * and checks what the selection and focus services report. Several tests start with selectAndRead,
 * which compares the focus reading, the selection's position and the copied text; others send keys
 * to the target and poll with readFocusUntil until the expected state shows. The clipboard is
 * shared by all programs on the desktop: selectAndRead leaves "mine" on it, and the stalled-target
 * test builds on that. Freezing a target shows how a read ends when the other side does not
 * answer.
 */
#include "base/Format.h"
#include "desktop/HotkeyService.h"
#include "support/common/ScriptedServer.h"
#include "support/desktop/RealDesktop.h"

#include <QDeadlineTimer>

namespace tavelin::test {
namespace {

class Reading : public RealDesktop {
protected:
    /// Fills the focused field, selects all of it and reads it in each of the three ways.
    FocusReading selectAndRead(const QString& text)
    {
        EXPECT_TRUE(paste(text));
        tapKeys({keycode::leftControl, keycode::a});
        FocusReading reading =
            readFocusUntil([&](const auto& context) { return context.text == text && context.selectedText == text; });

        std::optional<QPointF> point;
        // The bounds come through a callback and may still be missing at first, so the query is
        // repeated until a point arrives.
        EXPECT_TRUE(waitUntil([&] {
            point =
                resultOf<std::optional<QPointF>>([this](auto done) { services.selection.selectedTextBounds(done); });
            return point.has_value();
        }));
        // Without a point, (-1, -1) is tested instead, so a missing one shows as a failed
        // expectation and the empty optional is not dereferenced.
        EXPECT_TRUE(activeWindowFrame().contains(point.value_or(QPointF(-1, -1))));

        // Known content goes on the clipboard first, so that the last check can tell that
        // copySelection has put it back. The restoring may follow the result, hence the wait.
        copyFromOutside("mine");
        EXPECT_EQ(copySelection().value_or(SelectionService::ReadResult{}).text, text);
        EXPECT_TRUE(waitUntil([] { return readFromOutside() == "mine"; }));
        return reading;
    }

    // Cuts each number out of the xwininfo report: the text after the label, up to the end of that
    // line, so "Width: 800" gives 800. A label that is absent gives 0.
    static QRectF activeWindowFrame()
    {
        const QString window = QString::fromUtf8(runTool("xdotool", {"getactivewindow"})).trimmed();
        const QString report = QString::fromUtf8(runTool("xwininfo", {"-id", window}));
        const auto number = [&](const char* label) { return report.section(label, 1).section('\n', 0, 0).toDouble(); };
        return {number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                number("Height:")};
    }

    // Returns the address under the given host name, which the browser must resolve to this
    // machine. Tests compare documentURL with this same string. The page is built at once and
    // captured by value, because the handler runs after body is gone.
    QString serve(const QString& host, const QByteArray& body)
    {
        server.on("/page", [page = TargetProgram::page(body)](const ScriptedServer::Call& call) {
            call.answer(200, page, {{"Content-Type", "text/html"}});
        });
        return server.address().replace("127.0.0.1", host) + "/page";
    }

    // Belongs to the fixture, so it outlives a browser declared in a test body.
    ScriptedServer server;
};

TEST_F(Reading, GtkEditor)
{
    const TargetProgram target(Kind::gtkEditor);
    // The text has 8 characters but 12 bytes in UTF-8, so a mix-up of byte and character offsets
    // would show.
    const FocusReading reading = selectAndRead("你好 world");
    EXPECT_EQ(reading.context.value().elementRole, "AXTextArea");
    EXPECT_EQ(reading.context.value().elementEditable, true);
    EXPECT_EQ(reading.app.name, "Mousepad");
    EXPECT_EQ(reading.app.windowTitle, activeWindowTitle());
}

TEST_F(Reading, QtField)
{
    const TargetProgram target(Kind::qtField);
    const FocusedTextContext context = selectAndRead("你好 world").context.value();
    EXPECT_EQ(context.elementRole, "AXTextField");
    EXPECT_EQ(context.elementTitle, "Message");
}

TEST_F(Reading, BrowserFieldsAndAddress)
{
    const QString address = serve("www.example.test",
                                  "<textarea autofocus></textarea>"
                                  "<div contenteditable><p>one <a href=x>link</a></p><p>two</p></div>"
                                  "<input type=password value=hunter2>");
    const TargetProgram target(Kind::browser, address);
    const FocusedTextContext context = selectAndRead("你好 world").context.value();
    EXPECT_EQ(context.elementRole, "AXTextArea");
    EXPECT_EQ(context.documentURL, address);
    // The domain drops the leading "www" of the host.
    EXPECT_EQ(context.documentDomain, "example.test");

    runTool("xdotool", {"key", "Tab"});
    // The link's text runs on within its paragraph, and the two paragraphs are joined by a
    // newline.
    readFocusUntil([](const auto& found) { return found.text == "one link\ntwo"; });

    runTool("xdotool", {"key", "Tab"});
    const FocusReading secure =
        readFocusUntil([](const auto& found) { return found.elementRole == secureTextFieldRole; });
    // This asks whether the optionals hold a value, so even an empty string would fail. The field
    // is prefilled, so there is something to withhold.
    EXPECT_FALSE(secure.context.value().text || secure.context.value().selectedText);
}

TEST_F(Reading, FollowsTheBrowserToItsAddressBarAndToAnotherTabOrWindow)
{
    server.on("/login", [](const ScriptedServer::Call& call) {
        call.answer(200, "<title>Bank</title><input type=password autofocus>", {{"Content-Type", "text/html"}});
    });
    // Pressing t opens the login page in a tab, n in a popup window. preventDefault keeps the
    // letter out of the textarea, which isInNotes requires to be empty.
    const QString notes = serve("notes.test", R"(<textarea autofocus></textarea><script>
        onkeydown = event => {
            if (event.key !== 't' && event.key !== 'n')
                return;
            event.preventDefault();
            open(`http://bank.test:${location.port}/login`, '', event.key === 'n' ? 'popup' : '');
        };
    </script>)");
    const TargetProgram target(Kind::browser, notes);
    // A missing text does not equal "", so this waits for a field that was read and found empty.
    const auto isInNotes = [&](const auto& found) { return found.documentURL == notes && found.text == ""; };
    readFocusUntil(isInNotes);

    for (const char* opening : {"t", "n"}) {
        SCOPED_TRACE(opening);
        runTool("xdotool", {"key", opening});
        readFocusUntil([](const auto& found) {
            return found.elementRole == secureTextFieldRole && found.documentDomain == "bank.test";
        });
        // Closes the tab or popup. Focus must be back in the notes before the next round, or its
        // key would go to another page.
        runTool("xdotool", {"key", "ctrl+w"});
        readFocusUntil(isInNotes);
    }

    runTool("xdotool", {"key", "ctrl+l"});
    // The address bar belongs to the browser and not to a page, so no document address may be left
    // over from the notes.
    readFocusUntil([](const auto& found) { return found.elementRole == "AXTextField" && !found.documentURL; });
}

TEST_F(Reading, PasswordFieldIsRecognisedAndNeverRead)
{
    TargetProgram target(Kind::qtPassword);
    EXPECT_TRUE(paste("hunter2"));
    // Proves that the field holds the text, so its absence from the reading below means that it
    // was withheld.
    target.expectContents("hunter2");
    tapKeys({keycode::leftControl, keycode::a});

    const FocusReading reading = readFocusUntil([](const auto&) { return true; });
    EXPECT_EQ(reading.accessContext.value().elementRole, secureTextFieldRole);
    EXPECT_FALSE(reading.context.value().text || reading.context.value().selectedText);
}

TEST_F(Reading, TerminalsGiveTheirSelectionAndAreNeverInterrupted)
{
    for (const Kind kind : {Kind::gtkTerminal, Kind::xterm}) {
        TargetProgram target(kind);
        // The primary selection now belongs to another program, so copySelection must not pass it
        // off as the terminal's own.
        copyFromOutside("from another window", "UTF8_STRING", "primary");
        EXPECT_FALSE(copySelection());

        // 420 characters, more than five rows in an 80-column window, so that the double click
        // below lands on a word.
        EXPECT_TRUE(paste(QString("chosen ").repeated(60)));
        const QPoint word = activeWindowFrame().topLeft().toPoint() + QPoint(20, 60);
        ASSERT_TRUE(waitUntil([&] {
            runTool("xdotool",
                    {"mousemove", format("{}", word.x()), format("{}", word.y()), "click", "--repeat", "2", "1"});
            return copySelection().value_or(SelectionService::ReadResult{}).text.contains("chosen");
        }));

        // The job in the terminal is still taking input.
        EXPECT_FALSE(undo());
        EXPECT_TRUE(paste("."));
        // The earlier paste ends in a space, so the new dot makes "chosen .". Control+C would have
        // interrupted the job, and the dot would not have arrived.
        EXPECT_TRUE(waitUntil([&] { return target.contents().endsWith("chosen ."); }));
    }
}

TEST_F(Reading, CopyKeysThatAStalledTargetAnswersLateLeaveTheClipboardAsItWas)
{
    const TargetProgram target(Kind::qtField);
    // Leaves "chosen" selected in the target and "mine" on the clipboard.
    selectAndRead("chosen");
    target.freeze();
    EXPECT_FALSE(resultOf<SelectionService::ReadOutcome>(
        [this](auto done) { services.selection.copySelectedText(1, 3, done); }));

    // The event loop stands still until the target has caught up, so the machine's load cannot make it too late.
    target.thaw();
    const QDeadlineTimer deadline(30s);
    // grep succeeds once the late copy is on the clipboard. Without this step the next check could
    // pass on the old "mine", before the target had answered. QProcess::execute does not run our
    // event loop, so the service can only restore the clipboard afterwards, in waitUntil.
    while (QProcess::execute("sh", {"-c", "xclip -o -selection clipboard | grep -q chosen"}) != 0)
        ASSERT_FALSE(deadline.hasExpired());
    EXPECT_TRUE(waitUntil([] { return readFromOutside() == "mine"; }));
}

TEST_F(Reading, FrozenTargetIsGivenUpOnAndTheKeyboardLives)
{
    const TargetProgram target(Kind::gtkEditor);
    // The target must be readable before it is frozen, or the missing context below would prove
    // nothing.
    readFocusUntil([](const auto&) { return true; });
    HotkeyService hotkeys(scheduler, platform.keyboard, {});
    bool fired = false;
    hotkeys.onSpeakEnglishToggle = [&] { fired = true; };
    ASSERT_TRUE(hotkeys.startEventTap());

    target.freeze();
    const FocusReading reading = readFocus();
    // The accessibility context is given up, while the application's name is still known.
    EXPECT_FALSE(reading.accessContext);
    EXPECT_EQ(reading.app.name, "Mousepad");
    // The hotkey must fire while the target is still frozen.
    tapKeys({keycode::rightControl, keycode::space});
    EXPECT_TRUE(waitUntil([&] { return fired; }));

    target.thaw();
    // Once the target runs again, reading must work again too.
    readFocusUntil([](const auto&) { return true; });
}

} // namespace
} // namespace tavelin::test
