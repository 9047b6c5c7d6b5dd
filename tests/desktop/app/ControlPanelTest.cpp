// The pages of the real program, with its real file dialogs and store.
#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "platform/FileUserDefaults.h"
#include "support/app/WholeProgram.h"
#include "support/pages/FullData.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/SoundServerProcess.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace tavelin::test {
namespace {

struct ControlPanel : WholeProgram {
    /// Closed by the window manager's own shortcut, and opened again by a further launch.
    void closeAndOpenAgain() const
    {
        // A failed assertion inside the helper returns from that helper alone. The wrapper stops
        // here as well, so a window that never closed cannot pass for one that was opened again.
        ASSERT_NO_FATAL_FAILURE(closeFrontWindow());
        // Time for the closed window to give back what it can.
        QTest::qWait(500);
        launchAgain();
        ASSERT_TRUE(waitUntil([this] { return isInFront(); }));
    }
};

// Fills in the file dialog that the last click opened. The keys go to whichever window is active,
// so the dialog's title is awaited first, or else they would land in the control panel. Matching
// only the start of the title leaves out the line break that xdotool prints after it.
void chooseFile(const QByteArray& dialogTitle, const QString& path)
{
    const auto isOpen = [&] {
        return runTool("xdotool", {"getactivewindow", "getwindowname"}).startsWith(dialogTitle);
    };
    ASSERT_TRUE(waitUntil(isOpen));
    // Selects what the name field may already hold, so that the typed path replaces it and is not
    // added to it.
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool", {"type", path});
    runTool("xdotool", {"key", "Return"});
}

TEST_F(ControlPanel, AddedAndImportedTermsOutlastARestartAndAreExported)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(writePrivateFile(folder.filePath("in.csv"), "term\n阿岚\n"));
    launch();
    screen().click("Dictionary");
    screen().click("New term");
    screen().typeInto("Add a correct name or domain term...", "Nico");
    runTool("xdotool", {"key", "Return"});
    // Shows that Return was taken before the import starts, so the count climbs from 1 to 2 by the
    // imported term alone.
    ASSERT_TRUE(screen().shows("1 total"));
    screen().click("Import CSV");
    chooseFile("Choose a CSV", folder.filePath("in.csv"));
    ASSERT_TRUE(screen().shows("2 total"));

    // This is the restart: whatever the second run lists and exports has to come from the store.
    launch();
    screen().click("Dictionary");
    screen().click("Export");
    chooseFile("Export Dictionary CSV", folder.filePath("out.csv"));
    // The file appears some time after Return, so it is read anew at each try, and a missing one
    // merely counts as not equal yet. The imported term is expected ahead of Nico, although it was
    // added later.
    EXPECT_TRUE(waitUntil([&] { return readFile(folder.filePath("out.csv")).value_or("") == "term\n阿岚\nNico\n"; }));
}

/// Names in English, then in Chinese.
using Names = std::pair<QString, QString>;

// One row of the page table. The name goes only into the picture's file name; the way to the page
// is given by the clicks.
struct PageVisit {
    QString name;
    // Clicked in this order: the help page, for one, takes Settings first and then Help.
    std::vector<Names> clicks;
    /// A control at the foot of the page, which has to be in the window unless the page scrolls.
    Names foot;
    // Excuses only the foot, and only in the smaller window. The left and right edges are checked
    // all the same.
    bool scrollsInTheSmallestWindow = false;
};

// Writes straight into the store, past the program, and both tests that use it do so before their
// launch().
void storeFullData(const Folders& folders)
{
    const Date now = Date::fromDateTime(QDateTime::currentDateTime());
    FileUserDefaults defaults(folders);
    ASSERT_TRUE(defaults.setData("orvel.history", json::encode(fullHistory(now))));
    ASSERT_TRUE(defaults.setData("orvel.dictionary", json::encode(fullDictionary(now))));
}

/// The window itself, in the coordinates of its elements.
QRect windowFrame(const std::vector<AppScreen::Element>& elements)
{
    // The first element with the role "filler" counts as the window. With none, the result is a
    // null rectangle whose left is 0 and right is -1, so a wait for a real size goes on and an
    // element checked against it fails.
    const auto window = std::ranges::find(elements, "filler", &AppScreen::Element::role);
    return window == elements.end() ? QRect() : window->frame;
}

/// Leaves a picture of the window, too.
void expectWithinTheWindow(const AppScreen& screen, const QString& foot, bool mayScroll, const QString& pictureName)
{
    const QDir pictures(QDir::cleanPath(programPath("../screenshots")));
    pictures.mkpath(".");
    // The picture is taken before any check, so a failing page leaves one too. The window number
    // is trimmed because xdotool ends it with a line break.
    runTool("import",
            {"-window", runTool("xdotool", {"getactivewindow"}).trimmed(), pictures.filePath(pictureName + ".png")});
    // The window and its elements come from one reading, so their frames belong to the same
    // moment.
    const std::vector<AppScreen::Element> elements = screen.elements();
    const QRect window = windowFrame(elements);
    for (const AppScreen::Element& element : elements) {
        // QRect::right() is the last column inside, on both sides of the comparison: a window at
        // 100 that is 980 wide has its right at 1079, and an element ending there still passes.
        // Only the sides are checked for every element, the height for the foot alone.
        EXPECT_TRUE(element.frame.left() >= window.left() && element.frame.right() <= window.right())
            << qPrintable(pictureName + ": " + element.name);
        // The caller has to know that the foot is shown, since without an element of that name
        // this check is not made.
        if (element.name == foot && !mayScroll) {
            EXPECT_TRUE(window.contains(element.frame)) << qPrintable(pictureName + ": " + element.name);
        }
    }
}

TEST_F(ControlPanel, EveryPageFitsTheWindowInBothLanguagesEmptyAndFull)
{
    const std::vector<PageVisit> pages{
        {"home", {{"Home", "主页"}}, {"Check for Updates", "检查更新"}, true},
        {"history", {{"History", "历史"}}, {"Clear...", "清空…"}},
        {"dictionary", {{"Dictionary", "词典"}}, {"Import CSV", "导入 CSV"}},
        // Below the settings page's own header the pane scrolls in both sizes.
        {"help", {{"Settings", "设置"}, {"Help", "帮助"}}, {"Contact us", "联系我们"}, true},
    };
    // The empty round has to come first, as the records stored for the full one stay for the rest
    // of the test.
    for (const QString data : {"empty", "full"}) {
        if (data == "full")
            storeFullData(folders);
        for (const bool english : {true, false}) {
            const auto named = [english](const Names& names) { return english ? names.first : names.second; };
            // Stored before launch(), so that the program starts in this language and the whole
            // round runs in it.
            prefer([&](UserPreferences& stored) { stored.interfaceLanguage = english ? "English" : "简体中文"; });
            launch();
            // Both sizes are given to the same running program, so the second also tests a window
            // that shrinks while open.
            for (const QSize size : {QSize(980, 680), QSize(880, 600)}) {
                runTool(
                    "xdotool",
                    {"getactivewindow", "windowsize", QString::number(size.width()), QString::number(size.height())});
                // xdotool returns before the program has laid itself out again. Waiting for the
                // reported frame keeps the checks below from measuring the old size.
                ASSERT_TRUE(waitUntil([&] { return windowFrame(screen().elements()).size() == size; }));
                for (const PageVisit& page : pages) {
                    for (const Names& names : page.clicks)
                        screen().click(named(names));
                    ASSERT_TRUE(screen().shows(named(page.foot)));
                    // With 680 the comparison is false, so the foot of the home page must be in
                    // the window; with 600 it may lie below. The history's foot must be visible in
                    // both.
                    const bool mayScroll = page.scrollsInTheSmallestWindow && size.height() < 680;
                    // Gives app-home-empty-enUS-980, for example. The width alone tells the two
                    // sizes apart.
                    expectWithinTheWindow(
                        screen(), named(page.foot), mayScroll,
                        format("app-{}-{}-{}-{}", page.name, data, english ? "enUS" : "zhHans", size.width()));
                }
            }
        }
    }
}

TEST_F(ControlPanel, FollowsTheMicrophoneAsItComesAndGoesAndAfterTheSoundServerRestarts)
{
    const QString ready = "Ready · Engine and permissions are ready";
    const QString missing = "No microphone connected";
    const QString connected = "Connected";
    // On an idle machine it follows within a second; this leaves room for a busy one, and is still far too short for
    // anything but the sound server's own news: without it the panel kept its old word until the next tap.
    const auto turnsTo = [this](const QString& shown, const QString& gone) {
        // Both conditions are put to one reading of the screen: the new words must be there and
        // the old ones gone, so a panel showing both at once does not pass.
        return waitUntil(
            [&] {
                const QStringList texts = screen().texts();
                return !texts.filter(shown).isEmpty() && texts.filter(gone).isEmpty();
            },
            3s);
    };
    // Given a name instead of a number, pactl unloads every copy of the module, so no microphone
    // of this kind is left, however many were loaded.
    const auto unplug = [] { runTool("pactl", {"unload-module", "module-remap-source"}); };
    const auto plugIn = [] {
        // The source takes its sound from the monitor of the sink "voice", so it hears what is
        // played there.
        runTool("pactl",
                {"load-module", "module-remap-source", "source_name=microphone", "master=voice.monitor",
                 "source_properties=device.description=Microphone"});
    };
    // Done before the launch, so that the program starts without a microphone and can only learn
    // of one from the later plug.
    unplug();
    launch();
    ASSERT_TRUE(screen().shows(missing));
    plugIn();
    EXPECT_TRUE(turnsTo(ready, missing));
    unplug();
    EXPECT_TRUE(turnsTo(missing, ready));

    // The settings have their own word for the same state, "Connected", and so are followed
    // separately.
    screen().click("Settings");
    screen().click("App");
    ASSERT_TRUE(screen().shows(missing));
    plugIn();
    EXPECT_TRUE(turnsTo(connected, missing));

    // The new connection must hear of the sources again.
    const SoundServerProcess server;
    // SIGKILL leaves the server no time to take leave of its clients. The program has to notice
    // the broken connection itself and stop calling the microphone connected.
    server.sendSignal(SIGKILL);
    EXPECT_TRUE(turnsTo(missing, connected));
    server.start();
    EXPECT_TRUE(screen().shows(connected));
    // Seeing the source after the restart could come from one look at the list. Only a further
    // change shows that the new connection hears news as well.
    unplug();
    EXPECT_TRUE(turnsTo(missing, connected));

    // A loose plug gives a flurry of news, of which the last must stand.
    for (int round = 0; round < 20; ++round) {
        // Twenty rounds that each end unplugged, and one last plug, make 41 changes in a row. An
        // answer to an older one that came in late would leave the panel at "No microphone
        // connected".
        plugIn();
        unplug();
    }
    plugIn();
    EXPECT_TRUE(turnsTo(connected, missing));
}

TEST_F(ControlPanel, OpensAgainAsItWasLeftButWithoutTheLinkPreview)
{
    storeFullData(folders);
    launch();
    screen().click("Settings");
    screen().click("About");
    screen().click("Privacy Policy");
    ASSERT_TRUE(screen().shows("Copy Link"));
    closeAndOpenAgain();
    EXPECT_TRUE(screen().stopsShowing("Copy Link"));
    // Nobody has gone back to the About page, so this click also shows that the page itself was
    // kept.
    screen().click("Privacy Policy");
    EXPECT_TRUE(screen().shows("Copy Link"));
    screen().click("Close");

    const auto place = [] { return runTool("xdotool", {"getactivewindow", "getwindowgeometry"}).split('\n').value(1); };
    for (const bool english : {true, false}) {
        if (!english) {
            prefer([](UserPreferences& stored) { stored.interfaceLanguage = "简体中文"; });
            launch();
        }
        screen().click(english ? "History" : "历史");
        screen().typeInto(english ? "Search" : "搜索", "roadmap");
        const QByteArray placed = place();
        // The place reported may differ from 120, 90 by the window's frame. So any change is
        // awaited, and the place then read is what the reopened window is held to.
        runTool("xdotool", {"getactivewindow", "windowmove", "120", "90"});
        ASSERT_TRUE(waitUntil([&] { return place() != placed; }));
        const QByteArray moved = place();
        // Once this entry is gone the search has taken effect, and only then are the texts worth
        // noting for the comparison.
        ASSERT_TRUE(screen().stopsShowing("An unusually long dictation"));
        const QStringList shown = screen().texts();
        closeAndOpenAgain();
        EXPECT_TRUE(waitUntil([&] { return screen().texts() == shown; })) << screen().texts().join(" | ").toStdString();
        EXPECT_EQ(place(), moved);
        const QString foot = english ? "Clear..." : "清空…";
        expectWithinTheWindow(screen(), foot, false, format("app-history-reopened-{}", english ? "enUS" : "zhHans"));
    }
}

} // namespace
} // namespace tavelin::test
