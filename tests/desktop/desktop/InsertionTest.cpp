#include "base/Format.h"
#include "platform/linux/AllocatorTuning.h"
#include "platform/linux/X11Clipboard.h"
#include "support/common/ProcessStatistics.h"
#include "support/desktop/RealDesktop.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavelin::test {
namespace {

const QString mixedText = "你好, world 🎉";

/// Another program of the desktop, on a connection of its own, with a window that receives what it asks for.
struct OtherClient {
    OtherClient()
        : display(XOpenDisplay(nullptr))
        , requestor(display ? XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0) : None)
    {
    }
    ~OtherClient()
    {
        if (display)
            XCloseDisplay(display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    Display* const display;
    const Window requestor;
};

class Insertion : public RealDesktop {
protected:
    static void expectClipboard(const QByteArray& content, const QString& format = "UTF8_STRING",
                                const QString& selection = "clipboard")
    {
        EXPECT_TRUE(waitUntil([&] { return readFromOutside(format, selection) == content; })) << format;
    }
    /// The restore comes a little after the paste has ended.
    static void expectEveryFormat(const std::map<QString, QByteArray>& content)
    {
        std::ignore = waitUntil([&] { return readEveryFormatFromOutside() == content; });
        EXPECT_EQ(readEveryFormatFromOutside(), content);
    }
};

struct Program {
    const char* name;
    TargetProgram::Kind kind;
};

void PrintTo(const Program& program, std::ostream* stream)
{
    *stream << program.name;
}

class InsertionInto : public Insertion, public testing::WithParamInterface<Program> {};

TEST_P(InsertionInto, LandsWhateverIsHeldOrLaidOutAndKeepsTheClipboard)
{
    // Its fetches are no sign of the target's, nor do they hide them.
    const ClipboardReader reader;
    TargetProgram target(GetParam().kind);
    copyFromOutside("mine");
    copyFromOutside("selected", "UTF8_STRING", "primary");

    QString expected;
    const auto pasteMore = [&](const QString& text) {
        EXPECT_TRUE(paste(text)) << text;
        expected += text;
    };
    pasteMore(mixedText);
    for (const int held : {keycode::leftShift, keycode::super, keycode::rightControl, keycode::leftAlt}) {
        pressKeys({held});
        pasteMore(format("<{}>", held));
        releaseKeys({held});
    }
    for (const char* layouts : {"ru,us", "ru"}) {
        runTool("setxkbmap", {layouts});
        pasteMore(format("<{}>", layouts));
    }
    runTool("setxkbmap", {"us"});

    target.expectContents(expected);
    expectClipboard("mine");
    expectClipboard("selected", "UTF8_STRING", "primary");
}

INSTANTIATE_TEST_SUITE_P(Programs, InsertionInto,
                         testing::Values(Program{"GtkEditor", TargetProgram::Kind::gtkEditor},
                                         Program{"QtField", TargetProgram::Kind::qtField},
                                         Program{"Browser", TargetProgram::Kind::browser},
                                         Program{"GtkTerminal", TargetProgram::Kind::gtkTerminal},
                                         Program{"Xterm", TargetProgram::Kind::xterm}));

struct Spacing {
    Program program;
    const char* joined; ///< What two phrases in a row read.
};

void PrintTo(const Spacing& spacing, std::ostream* stream)
{
    PrintTo(spacing.program, stream);
}

class SpacingIn : public Insertion, public testing::WithParamInterface<Spacing> {};

TEST_P(SpacingIn, APhraseStandsApartFromTheWordBeforeItButNotFromChinese)
{
    const bool isTerminal = GetParam().program.kind == Kind::xterm;
    TargetProgram target(GetParam().program.kind);
    EXPECT_TRUE(paste("first"));
    EXPECT_EQ(pasteWithOutcome("second"), (PasteOutcome{.inserted = true, .undoable = !isTerminal}));
    target.expectContents(GetParam().joined);
    if (isTerminal) {
        // Ctrl+Z would suspend the job.
        EXPECT_FALSE(undo());
        EXPECT_TRUE(paste("third"));
        return target.expectContents("firstsecondthird");
    }
    // One step takes the phrase away with its space.
    EXPECT_TRUE(undo());
    target.expectContents("first");

    EXPECT_TRUE(paste("\n你好"));
    EXPECT_TRUE(paste("third"));
    // A straight quote after a space opens, and what follows joins it; once it has closed, the next phrase stands
    // apart, also when it closes a quote. A quote that closes Chinese belongs to it, and nothing stands between it and
    // the phrase.
    for (const char* text : {" say \"", "go", "\"", "now", " \"'no'\"", "and", "\n他说“你好”", "OK"})
        EXPECT_TRUE(paste(text));
    target.expectContents("first\n你好third say \"go\" now \"'no'\" and\n他说“你好”OK");
}

// A terminal without accessibility does not say what stands before the caret, and has no undo key.
INSTANTIATE_TEST_SUITE_P(Programs, SpacingIn,
                         testing::Values(Spacing{{"GtkEditor", TargetProgram::Kind::gtkEditor}, "first second"},
                                         Spacing{{"QtField", TargetProgram::Kind::qtField}, "first second"},
                                         Spacing{{"Xterm", TargetProgram::Kind::xterm}, "firstsecond"}));

class SelectionIn : public Insertion, public testing::WithParamInterface<Program> {
protected:
    /// From the end of the text, as the user does with the arrow keys.
    void selectBackwards(int skipped, const QString& selected)
    {
        for (int step = 0; step < skipped; ++step)
            tapKeys({keycode::left});
        for (int step = 0; step < selected.size(); ++step)
            tapKeys({keycode::leftShift, keycode::left});
        readFocusUntil([&](const FocusedTextContext& context) { return context.selectedText == selected; });
    }
};

// The user chose the bounds: nothing goes between the text and what stands before it.
TEST_P(SelectionIn, IsReplacedByTheTextAsItCame)
{
    TargetProgram target(GetParam().kind);
    EXPECT_TRUE(paste("example"));
    selectBackwards(0, "ple");
    EXPECT_TRUE(paste("x"));
    target.expectContents("examx");

    EXPECT_TRUE(paste(" say \"hello\""));
    selectBackwards(1, "hello");
    EXPECT_TRUE(paste("Hallo"));
    target.expectContents("examx say \"Hallo\"");
}

INSTANTIATE_TEST_SUITE_P(Programs, SelectionIn,
                         testing::Values(Program{"GtkEditor", TargetProgram::Kind::gtkEditor},
                                         Program{"QtField", TargetProgram::Kind::qtField}));

TEST_F(Insertion, LandsInOurOwnFieldAndKeepsEveryFormatOfOurOwnClipboard)
{
    QLineEdit field;
    showAndFocus(field);
    auto* content = new QMimeData;
    content->setText("plain");
    content->setHtml("<b>rich</b>");
    content->setImageData(QImage(QSize(8, 8), QImage::Format_Mono).convertToFormat(QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(content);
    const QByteArray image = readFromOutside("image/png");
    ASSERT_FALSE(image.isEmpty());

    EXPECT_TRUE(paste(mixedText));
    EXPECT_EQ(field.text(), mixedText);
    expectClipboard("plain");
    expectClipboard("<b>rich</b>", "text/html");
    expectClipboard(image, "image/png");
}

TEST_F(Insertion, StalledTargetGetsOurTextAndALargeImageSurvives)
{
    TargetProgram target(Kind::gtkEditor);
    std::vector<quint32> noise(1'500'000);
    QRandomGenerator(1).fillRange(noise.data(), std::ssize(noise));
    const QByteArray image(reinterpret_cast<const char*>(noise.data()), std::ssize(noise) * 4);
    copyFromOutside(image, "image/png");

    // The stall is counted from the moment our text is on the clipboard.
    target.freeze();
    const QSignalSpy ownerChanges(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    std::optional<bool> inserted;
    services.inserter.pasteText(mixedText, [&](PasteOutcome result) { inserted = result.inserted; });
    ASSERT_TRUE(waitUntil([&] { return !ownerChanges.empty(); }));
    QTimer::singleShot(500ms, [&] { target.thaw(); });

    ASSERT_TRUE(waitUntil([&] { return inserted.has_value(); }));
    EXPECT_EQ(inserted, true);
    target.expectContents(mixedText);
    expectClipboard(image, "image/png");
}

TEST_F(Insertion, ReportsAWindowWithoutAFieldAndLeavesAnEmptyClipboardEmpty)
{
    QWidget window;
    window.setFocus();
    showAndFocus(window);
    EXPECT_FALSE(paste("nowhere"));
    expectClipboard("");

    // Nor is a request that another program sends straight to the lender, in the name of this window, a fetch by it.
    const OtherClient forger;
    ASSERT_NE(forger.display, nullptr);
    int forged = 0;
    QTimer forging;
    QObject::connect(&forging, &QTimer::timeout, [&] {
        const Window lender = XGetSelectionOwner(forger.display, forger.atom("CLIPBOARD"));
        if (lender == None || forged > 0)
            return;
        XEvent request{};
        request.xselectionrequest = {.type = SelectionRequest,
                                     .owner = lender,
                                     .requestor = window.winId(),
                                     .selection = forger.atom("CLIPBOARD"),
                                     .target = forger.atom("UTF8_STRING"),
                                     .property = forger.atom("_FORGED"),
                                     .time = CurrentTime};
        XSendEvent(forger.display, lender, False, NoEventMask, &request);
        XFlush(forger.display);
        ++forged;
    });
    forging.start(5ms);
    EXPECT_FALSE(paste("nowhere"));
    EXPECT_EQ(forged, 1);
    forging.stop();
    expectClipboard("");
}

TEST_F(Insertion, AClipboardReaderIsNoTargetAndNoWindowTakesTheText)
{
    const ClipboardReader reader;
    copyFromOutside("mine");
    {
        // Ours, without a field: it fetches nothing, while the reader fetches every new text.
        QWidget window;
        window.setFocus();
        showAndFocus(window);
        EXPECT_FALSE(paste("to no field"));
    }
    ASSERT_TRUE(waitUntil([this] { return !platform.workspace.frontmostApplication(); }));
    EXPECT_FALSE(paste("to no window"));

    // A desktop's background, which says so before it is shown, as the window managers require.
    QWidget background;
    runTool("xprop",
            {"-id", QString::number(background.winId()), "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set",
             "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DESKTOP"});
    background.setFocus();
    showAndFocus(background);
    EXPECT_TRUE(platform.workspace.frontmostApplication().value_or(RunningApplication{}).isDesktop);
    EXPECT_FALSE(paste("to the desktop"));
    expectClipboard("mine");
}

/// Hands the focus to another window just before the paste key, as a program that takes it at that moment would.
class FocusTakingKeyboard final : public Keyboard {
public:
    FocusTakingKeyboard(Keyboard& keyboard, std::function<void()> takeFocus)
        : m_keyboard(keyboard)
        , m_takeFocus(std::move(takeFocus))
    {
    }

    bool startListening(Callback<KeyboardEvent> listener) override
    {
        return m_keyboard.startListening(std::move(listener));
    }
    void stopListening() override { m_keyboard.stopListening(); }
    void reserve(std::vector<KeyChord> chords) override { m_keyboard.reserve(std::move(chords)); }

    void send(KeyChord chord, Callback<bool> completion) override
    {
        m_takeFocus();
        m_keyboard.send(chord, std::move(completion));
    }

private:
    Keyboard& m_keyboard;
    std::function<void()> m_takeFocus;
};

TEST_F(Insertion, AWindowThatTakesTheFocusAsTheKeyGoesIsNoTarget)
{
    for (const bool throughTheWindowManager : {true, false}) {
        SCOPED_TRACE(throughTheWindowManager ? "through the window manager" : "by itself");
        TargetProgram target(Kind::qtField);
        TargetProgram taker(Kind::qtField);
        target.activate();
        copyFromOutside("mine");

        FocusTakingKeyboard keyboard(platform.keyboard, [&] {
            if (throughTheWindowManager)
                taker.activate();
            else
                taker.takeFocus();
        });
        DesktopServices taken(scheduler,
                              {keyboard, platform.accessibility, platform.clipboard, platform.primarySelection,
                               platform.workspace, platform.permissions, platform.outsideClicks});
        EXPECT_FALSE(resultOf<PasteOutcome>([&](auto done) { taken.inserter.pasteText(mixedText, done); }).inserted);
        // It did get the text, and the target did not.
        taker.expectContents(mixedText);
        EXPECT_EQ(target.contents(), "");
        expectClipboard("mine");
    }
}

TEST_F(Insertion, WhatTheUserCopiesMeanwhileStays)
{
    Clipboard& clipboard = platform.clipboard;
    copyFromOutside("old");
    const auto saved = resultOf<SavedClipboard>([&](auto done) { clipboard.save(done); });
    const auto lent = resultOf<std::optional<ChangeCount>>(
        [&](auto done) { clipboard.offerText("ours", saved.changeCount, done, {}); });
    copyFromOutside("new");
    clipboard.restore(saved.items, lent.value());
    EXPECT_EQ(resultOf<ClipboardText>([&](auto done) { clipboard.readText(done); }).text, "new");

    // A clipboard manager that takes our text over has not changed it.
    const auto lentAgain = [&] {
        const auto now = resultOf<SavedClipboard>([&](auto done) { clipboard.save(done); });
        return resultOf<std::optional<ChangeCount>>(
            [&](auto done) { clipboard.offerText("ours", now.changeCount, done, {}); });
    };
    const auto again = lentAgain();
    copyFromOutside("ours");
    // Both hold the same text, so only the owner tells that the other program has taken it.
    ASSERT_TRUE(waitUntil([&] {
        return resultOf<ClipboardText>([&](auto done) { clipboard.readText(done); }).owner
            != QCoreApplication::applicationPid();
    }));
    clipboard.restore(saved.items, again.value());
    expectClipboard("old");

    // Nor does a copy that lands while the restore reads what a clipboard manager took over.
    const auto third = lentAgain();
    const ClipboardOwner manager(std::map<QString, QByteArray>{{"text/plain", "ours"}}, "--slow=1500");
    manager.misbehave();
    clipboard.restore(saved.items, third.value());
    QTest::qWait(300);
    copyFromOutside("newest");
    // By then the restore has had its answer.
    QTest::qWait(2500);
    EXPECT_EQ(readFromOutside(), "newest");

    // Nor one that lands after the save and before the loan, which would be lost under the text and the save put back.
    const auto before = resultOf<SavedClipboard>([&](auto done) { clipboard.save(done); });
    copyFromOutside("between");
    EXPECT_FALSE(resultOf<std::optional<ChangeCount>>(
        [&](auto done) { clipboard.offerText("ours", before.changeCount, done, {}); }));
    expectClipboard("between");
}

TEST_F(Insertion, ACopyThatLandsAsTheTextIsLentStays)
{
    // Each time that it has handed over its last format it copies again, a little later than the time before: one of
    // those copies lands just as the text is lent.
    const ClipboardOwner owner(std::map<QString, QByteArray>{{"UTF8_STRING", "newer"}, {"text/plain", "newer"}},
                               "--again=3000");
    owner.misbehave();
    // Both the program's clipboard, which has seen the owner copy many times, and one that has just started, and has
    // yet to see any change.
    std::optional<X11Clipboard> started;
    for (const bool justStarted : {false, true}) {
        SCOPED_TRACE(justStarted ? "just started" : "seen changes");
        // Once it is lost, the program holds the clipboard, and no later attempt would show anything.
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (justStarted)
                started.emplace(scheduler, X11Clipboard::Selection::clipboard);
            Clipboard& clipboard = justStarted ? *started : platform.clipboard;
            // As a paste goes: nothing is lent over a save that is not whole.
            const auto saved = resultOf<SavedClipboard>([&](auto done) { clipboard.save(done); });
            std::optional<ChangeCount> lent;
            if (saved.whole) {
                lent = resultOf<std::optional<ChangeCount>>(
                    [&](auto done) { clipboard.offerText("ours", saved.changeCount, done, {}); });
            }
            if (lent)
                clipboard.restore(saved.items, *lent);
            // The latest copy may come a while after the restore on a busy machine. One that the restore covered is
            // never made again: the owner copies only as it hands over its last format.
            ASSERT_TRUE(waitUntil(
                [&] {
                    return resultOf<ClipboardText>([&](auto done) { clipboard.readText(done); }).owner == owner.id();
                },
                2s))
                << "lost at attempt " << attempt;
        }
    }
}

TEST_F(Insertion, FreshLongNamesOfFormatsAreNotKeptAfterThePaste)
{
    // As the program has it.
    returnLargeBlocksAtOnce();
    TargetProgram target(Kind::qtField);
    const auto pasteBesideAFreshOwner = [&] {
        // Five hundred formats more, each named with 60,000 bytes that no owner before it used.
        const ClipboardOwner owner(std::map<QString, QByteArray>{{"UTF8_STRING", "plain"}}, "--long-names=500");
        EXPECT_TRUE(paste("word"));
        // The paste ends as the restore begins, and making 500 such names atoms takes a while on a busy machine.
        expectClipboard("plain");
        const QByteArray last = "application/x-long-" + QByteArray::number(owner.id()) + "-499";
        EXPECT_EQ(readFromOutside(last + QByteArray(60'000 - last.size(), 'x')), "part");
    };
    // The first paste leaves the program holding what it gave back, 29 MiB of names alone, and serving it until the
    // next copy; each later one takes the place of the one before.
    pasteBesideAFreshOwner();
    const double before = anonymousSetSize(QCoreApplication::applicationPid()).value_or(0);
    for (int dictation = 0; dictation < 8; ++dictation)
        pasteBesideAFreshOwner();
    const double after = anonymousSetSize(QCoreApplication::applicationPid()).value_or(0);
    EXPECT_LT(after - before, 40) << after - before << " MiB";
}

TEST_F(Insertion, AnOwnerThatHoldsBackAFormatLeavesTheSaveUnwholeButARefusalDoesNot)
{
    std::vector<quint32> noise(1'500'000);
    QRandomGenerator(2).fillRange(noise.data(), std::ssize(noise));
    const QByteArray image(reinterpret_cast<const char*>(noise.data()), std::ssize(noise) * 4);
    const std::map<QString, QByteArray> content{
        {"text/plain", "plain"}, {"text/html", "<b>rich</b>"}, {"image/png", image}};
    const auto saveHeldBy = [&](const QString& habit) {
        SCOPED_TRACE(habit.toStdString());
        const ClipboardOwner owner(content, habit);
        owner.misbehave();
        return resultOf<SavedClipboard>([&](auto done) { platform.clipboard.save(done); });
    };

    // The image comes in many pieces, and the owner stops part-way through them.
    for (const QString habit : {"--stop-before=text/html", "--stop-during=image/png", "--quit-after=text/html"})
        EXPECT_FALSE(saveHeldBy(habit).whole) << habit.toStdString();

    const SavedClipboard refused = saveHeldBy("--refuse=text/html");
    EXPECT_TRUE(refused.whole);
    std::map<QByteArray, QByteArray> items;
    for (const ClipboardItem& item : refused.items)
        items[item.format] = item.bytes;
    EXPECT_EQ(items["text/plain"], "plain");
    EXPECT_EQ(items["image/png"], image);
    EXPECT_FALSE(items.contains("text/html"));
}

TEST_F(Insertion, ASaveDuringWhichTheUserCopiesAgainIsNotWhole)
{
    // Asked of the old owner, the list of formats would be fetched from the new one, and the rest of it lost.
    const ClipboardOwner old(std::map<QString, QByteArray>{{"text/plain", "old"}});
    std::optional<ClipboardOwner> newer;
    old.freeze();
    const auto saved = resultOf<SavedClipboard>([&](auto done) {
        platform.clipboard.save(done);
        // By then the save has asked the stopped owner which formats it has.
        QTest::qWait(500);
        newer.emplace(std::map<QString, QByteArray>{{"text/plain", "new"}, {"image/png", "picture"}});
        old.thaw();
    });
    EXPECT_FALSE(saved.whole);
}

TEST_F(Insertion, AnOwnerThatAnswersAfterTheSaveGaveUpGoesOnServingItsContent)
{
    TargetProgram target(Kind::qtField);
    const auto owner = [&] {
        return resultOf<ClipboardText>([&](auto done) { platform.clipboard.readText(done); }).owner;
    };
    {
        SCOPED_TRACE("xclip, stopped and continued");
        // In the foreground, where it serves the clipboard itself.
        QProcess xclip;
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start("xclip", {"-quiet", "-selection", "clipboard"});
        xclip.write("mine");
        xclip.closeWriteChannel();
        ASSERT_TRUE(waitUntil([&] { return readFromOutside() == "mine"; }));
        signalProcess(xclip, SIGSTOP);
        EXPECT_FALSE(paste(mixedText));
        signalProcess(xclip, SIGCONT);
        // Long enough for it to write its late answer, and to end on an error in doing so.
        QTest::qWait(1000);
        EXPECT_EQ(xclip.state(), QProcess::Running);
        EXPECT_EQ(readFromOutside(), "mine");
        EXPECT_EQ(owner(), xclip.processId());
        xclip.terminate();
        awaitExit(xclip);
    }
    {
        SCOPED_TRACE("an owner that answers every question after 4 s");
        const std::map<QString, QByteArray> content{{"UTF8_STRING", "plain"}, {"text/html", "<b>rich</b>"}};
        const ClipboardOwner late(content, "--late=4000");
        late.misbehave();
        EXPECT_FALSE(paste(mixedText));
        late.behave();
        QTest::qWait(2000);
        EXPECT_EQ(readEveryFormatFromOutside(), content);
        EXPECT_EQ(owner(), late.id());

        // What arrived late is not taken for a later answer.
        EXPECT_TRUE(paste(mixedText));
        target.expectContents(mixedText);
        expectEveryFormat(content);
    }
}

TEST_F(Insertion, AListOfFormatsLongerThanAnyProgramsEndsTheSaveAtOnce)
{
    // Distinct formats, each of which would take a round trip to name; or numbers that name nothing.
    for (const char* habit : {"--crowded=100000", "--numbers=1000000"}) {
        SCOPED_TRACE(habit);
        TargetProgram target(Kind::qtField);
        const ClipboardOwner owner(std::map<QString, QByteArray>{{"UTF8_STRING", "plain"}}, habit);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(paste(mixedText));
        // Within the deadline of the whole save.
        EXPECT_LT(clock.elapsed(), 8'000);
        EXPECT_EQ(readFromOutside(), "plain");
        EXPECT_EQ(target.contents(), "");
    }
}

TEST_F(Insertion, ARequestForMoreFormatsAtOnceThanAnyProgramAsksIsRefusedUnread)
{
    TargetProgram target(Kind::qtField);
    platform.clipboard.setText("ours");
    expectClipboard("ours");

    // Another program asks for pairs of a format and the property that it is wanted in, all at once.
    const OtherClient other;
    ASSERT_NE(other.display, nullptr);
    Display* const display = other.display;
    const Window requestor = other.requestor;
    const Atom pairs = other.atom("_PAIRS");
    const Atom answer = other.atom("_ANSWER");
    const auto askForSeveral = [&](int millions, int count) {
        const std::vector<long> pair{static_cast<long>(other.atom("UTF8_STRING")), static_cast<long>(answer)};
        std::vector<long> piece;
        for (int index = 0; index < count; ++index)
            piece.insert(piece.end(), pair.begin(), pair.end());
        for (int written = 0; written < millions; ++written) {
            XChangeProperty(display, requestor, pairs, XA_ATOM, 32, written == 0 ? PropModeReplace : PropModeAppend,
                            reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
        }
        XConvertSelection(display, other.atom("CLIPBOARD"), other.atom("MULTIPLE"), pairs, requestor, CurrentTime);
        XSync(display, False);
    };
    const auto answered = [&] {
        XEvent event{};
        EXPECT_TRUE(waitUntil([&] { return XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event); }));
        return event.xselection.property;
    };

    // Eight million pairs; meanwhile a paste waits for nothing.
    askForSeveral(8, 1'000'000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(paste(mixedText));
    EXPECT_LT(clock.elapsed(), 5'000);
    target.expectContents(mixedText);
    EXPECT_EQ(answered(), None);
    expectClipboard("ours");

    // As many as a program asks for are served.
    askForSeveral(1, 2);
    EXPECT_EQ(answered(), pairs);
    XTextProperty text{};
    EXPECT_TRUE(XGetTextProperty(display, requestor, &text, answer));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(text.value), static_cast<int>(text.nitems)), "ours");
    XFree(text.value);
}

TEST_F(Insertion, AProgramThatKeepsAskingForTheClipboardHoldsNoPaste)
{
    TargetProgram target(Kind::qtField);
    copyFromOutside("mine");

    // It keeps two hundred requests unanswered at all times, whoever holds the clipboard, until it is told to stop.
    const OtherClient other;
    ASSERT_NE(other.display, nullptr);
    Display* const display = other.display;
    const Window requestor = other.requestor;
    const Atom clipboard = other.atom("CLIPBOARD");
    const Atom text = other.atom("UTF8_STRING");
    const Atom answer = other.atom("_ANSWER");
    std::atomic<bool> flooding = true;
    std::thread asker([&] {
        qint64 unanswered = 0;
        for (const QDeadlineTimer deadline(20s); flooding && !deadline.hasExpired();) {
            for (; unanswered < 200; ++unanswered)
                XConvertSelection(display, clipboard, text, answer, requestor, CurrentTime);
            XFlush(display);
            pollfd server{ConnectionNumber(display), POLLIN, 0};
            poll(&server, 1, 10);
            for (XEvent event; XPending(display) > 0;) {
                XNextEvent(display, &event);
                unanswered -= event.type == SelectionNotify ? 1 : 0;
            }
        }
        flooding = false;
    });
    QTest::qWait(300);

    std::optional<bool> inserted;
    bool whileAsked = false;
    services.inserter.pasteText(mixedText, [&](PasteOutcome result) {
        inserted = result.inserted;
        whileAsked = flooding;
    });
    EXPECT_TRUE(waitUntil([&] { return inserted.has_value(); }));
    flooding = false;
    asker.join();
    EXPECT_TRUE(whileAsked);
    EXPECT_EQ(inserted, true);
    target.expectContents(mixedText);
    expectClipboard("mine");
}

TEST_F(Insertion, AfterASlowSaveTheTextGoesNowhereButToTheWindowThatWasInFront)
{
    struct Case {
        const char* name;
        int formats; ///< Each handed over after 2.8 s.
    };
    // Ten of them take longer than the whole save may; one takes long enough for the user to move on.
    for (const auto& [name, formatCount] : {Case{"ten formats", 10}, Case{"one format", 1}}) {
        SCOPED_TRACE(name);
        TargetProgram first(Kind::qtField);
        TargetProgram second(Kind::qtField);
        first.activate();
        std::map<QString, QByteArray> content;
        for (int index = 0; index < formatCount; ++index)
            content[format("application/x-part-{}", index)] = format("part {}", index).toUtf8();
        const ClipboardOwner owner(content, "--slow=2800");
        owner.misbehave();

        QElapsedTimer clock;
        clock.start();
        std::optional<bool> inserted;
        services.inserter.pasteText(mixedText, [&](PasteOutcome result) { inserted = result.inserted; });
        QTest::qWait(1000);
        second.activate();
        ASSERT_TRUE(waitUntil([&] { return inserted.has_value(); }, 60s));
        EXPECT_EQ(inserted, false);
        // Handed over in full, the ten would have taken 28 s.
        EXPECT_LT(clock.elapsed(), 15'000);

        owner.behave();
        EXPECT_EQ(readEveryFormatFromOutside(), content);
        EXPECT_EQ(second.contents(), "");
        EXPECT_EQ(first.contents(), "");
    }
}

TEST_F(Insertion, AnEndlessTransferHoldsNeitherThisPasteNorTheNext)
{
    TargetProgram target(Kind::qtField);
    const std::map<QString, QByteArray> content{{"UTF8_STRING", "plain"}, {"image/png", "picture"}};
    const ClipboardOwner owner(content, "--endless=image/png");
    owner.misbehave();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(paste(mixedText)) << attempt;
        EXPECT_LT(clock.elapsed(), 15'000) << attempt;
    }
    EXPECT_EQ(resultOf<ClipboardText>([&](auto done) { platform.clipboard.readText(done); }).text, "plain");

    // What the abandoned transfers leave behind confuses nothing later.
    owner.behave();
    EXPECT_EQ(readEveryFormatFromOutside(), content);
    EXPECT_TRUE(paste(mixedText));
    target.expectContents(mixedText);
    expectEveryFormat(content);
}

TEST_F(Insertion, AHugeAnswerIsNotSavedWholeNorHeldInMemory)
{
    // As the program has it.
    returnLargeBlocksAtOnce();
    // In pieces, 1 GiB as fast as it is taken; or 264 MiB in one property, made on the server meanwhile and given at
    // once.
    for (const char* habit : {"--huge=image/png", "--bloated=image/png"}) {
        SCOPED_TRACE(habit);
        const std::map<QString, QByteArray> content{{"UTF8_STRING", "plain"}, {"image/png", "picture"}};
        const ClipboardOwner owner(content, habit);
        EXPECT_EQ(resultOf<SavedClipboard>([&](auto done) { platform.clipboard.save(done); }).items.size(), 2);
        owner.misbehave();
        QTest::qWait(6000);

        const double before = anonymousSetSize(QCoreApplication::applicationPid()).value_or(0);
        double most = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            most = std::max(most, anonymousSetSize(QCoreApplication::applicationPid()).value_or(0));
        });
        sampler.start(20ms);
        EXPECT_FALSE(resultOf<SavedClipboard>([&](auto done) { platform.clipboard.save(done); }).whole);
        // Up to the bound of 256 MiB, and not twice that for a moment.
        EXPECT_LT(most - before, 320) << most - before << " MiB";
    }
}

TEST_F(Insertion, ContentThatCannotBeKeptIsNotTakenAway)
{
    for (const char* drawable : {"PIXMAP", "BITMAP"}) {
        SCOPED_TRACE(drawable);
        TargetProgram target(Kind::qtField);
        const ClipboardOwner owner({}, format("--drawable={}", drawable));
        const QByteArray offered = readFromOutside(drawable);
        ASSERT_FALSE(offered.isEmpty());

        EXPECT_FALSE(paste(mixedText));
        EXPECT_EQ(readFromOutside(drawable), offered);
        EXPECT_EQ(target.contents(), "");
    }
    {
        // It may well hold something, and nothing of it can be had.
        TargetProgram target(Kind::qtField);
        const ClipboardOwner owner({}, "--refuse-all=");
        EXPECT_FALSE(paste(mixedText));
        EXPECT_EQ(resultOf<ClipboardText>([&](auto done) { platform.clipboard.readText(done); }).owner, owner.id());
        EXPECT_EQ(target.contents(), "");
    }

    // Nothing is lost where nothing was offered.
    TargetProgram target(Kind::qtField);
    {
        const ClipboardOwner owner({}, "--drawable=");
        EXPECT_TRUE(paste(mixedText));
        target.expectContents(mixedText);
    }

    // An owner that lists no content may still hand over text when it is asked for it.
    const ClipboardOwner owner(std::map<QString, QByteArray>{{"UTF8_STRING", "unlisted"}}, "--unlisted=");
    EXPECT_TRUE(paste(mixedText));
    target.expectContents(mixedText + mixedText);
    expectClipboard("unlisted");
}

TEST_F(Insertion, ReplacesASelectionOfEqualLengthAndUndoes)
{
    TargetProgram target(Kind::qtField);
    EXPECT_TRUE(paste("same"));
    tapKeys({keycode::leftControl, keycode::a});
    EXPECT_TRUE(paste("size"));
    target.expectContents("size");

    EXPECT_TRUE(undo());
    target.expectContents("same");
}

} // namespace
} // namespace tavelin::test
