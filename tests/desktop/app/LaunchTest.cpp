// The ways into the real program: a launch, a second one, the desktop's entries, the self-test and scripts/start.
#include "base/Files.h"
#include "platform/FileUserDefaults.h"
#include "support/app/WholeProgram.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/TargetProgram.h"
#include "support/update/TestBundles.h"
#include "update/UpdateScript.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace tavelin::test {
namespace {

using testing::HasSubstr;

struct Launching : WholeProgram {
    /// As a browser does, once the program has claimed its addresses.
    static void openAddress(const QString& address)
    {
        // The claim is made by the running program, so an address opened too soon might find no
        // handler, or another one.
        ASSERT_TRUE(waitUntil([] {
            return runTool("xdg-mime", {"query", "default", "x-scheme-handler/tavelin"}).contains("com.orvel.tavelin");
        }));
        runTool("xdg-open", {address});
    }
};

TEST_F(Launching, ASecondLaunchReachesTheFirst)
{
    launch();
    // Only the window goes and the program runs on, so the further launch has a first instance to
    // reach.
    closeFrontWindow();
    launchAgain();
    EXPECT_TRUE(waitUntil([this] { return isInFront(); }));

    // The local backend has no release of this build, which is therefore the newest.
    launchAgain({"--action=checkForUpdates"});
    EXPECT_TRUE(screen().shows("Up to date"));
    EXPECT_FALSE(screen().texts().join(u' ').contains("failed"));

    const QFileInfo socket(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/com.orvel.tavelin.socket");
    // Checked first, as the permissions of a file that is not there would tell nothing.
    ASSERT_TRUE(socket.exists());
    // Whoever can write to the socket can hand the program actions, quit among them, so the group
    // and all others are kept out.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // An action it does not know ends the new process with 2. The first instance must be unharmed,
    // as the next line still needs it.
    EXPECT_EQ(AppProcess(environment, {"--action=unknown"}).exitCode(), 2);
    launchAgain({"--action=quit"});
    // app is the first process: the request came from another one, yet this is the one that must
    // end.
    EXPECT_EQ(app->exitCode(), 0);
}

/// The local backend publishes what scripts/package leaves in this folder.
struct PackagedRelease : WholeProgram {
    PackagedRelease()
        : WholeProgram({"--releases", folder()})
    {
    }

    // Static, because the constructor needs it for the base class before this object's own part
    // exists.
    static QString folder() { return Folders::ofCurrentUser().home + "/package"; }

    // Publishes one signed release. Each call makes a new key in a scratch folder that is gone on
    // return, so only the release itself stays behind.
    void package(const QString& version) const
    {
        const QTemporaryDir scratch;
        // value() throws if the key could not be written, which ends the test here and not later
        // in the packaging.
        writePrivateFile(scratch.filePath("key.pem"), makeSigningKey()).value();
        packageRelease(version, scratch.filePath("key.pem"), folder());
    }
};

TEST_F(PackagedRelease, IsOfferedOnlyWhenItIsNewerThanTheBuild)
{
    package("0.9");
    launch();
    launchAgain({"--action=checkForUpdates"});
    EXPECT_TRUE(screen().shows("Up to date"));

    package("9.0");
    // Asked of the same running program, which must look at the releases afresh and not repeat its
    // first answer.
    launchAgain({"--action=checkForUpdates"});
    EXPECT_TRUE(screen().shows("Version 9.0 available"));
    EXPECT_TRUE(screen().shows("Install Update"));
}

TEST_F(Launching, ArgumentsTooLongToHandOverAreRefusedAtOnce)
{
    launch();
    closeFrontWindow();
    // One argument may hold at most 128 KiB; ten make more than the 1 MiB that the first instance takes.
    const QStringList addresses(10, "tavelin://auth/callback?code=" + QString(110'000, u'a'));
    // Each address has 29 + 110,000 characters, below the 131,072 allowed for one argument. Ten
    // make 1,100,290, above the 1,048,576 allowed for the message.
    AppProcess refused(environment, addresses);
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.output().contains("the arguments are too long to hand to the running instance"));

    // Sent all the same, such a message is hung up on.
    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/com.orvel.tavelin.socket");
    ASSERT_TRUE(socket.waitForConnected());
    // One byte more than the limit, written to the socket directly, past the check that the second
    // launch makes.
    socket.write(QByteArray((1 << 20) + 1, 'a'));
    EXPECT_TRUE(socket.waitForDisconnected());

    // Neither the refusal nor the hang-up may harm the first instance, which must still answer an
    // ordinary launch.
    EXPECT_TRUE(app->isRunning());
    launchAgain();
    EXPECT_TRUE(waitUntil([this] { return isInFront(); }));
}

TEST_F(Launching, TheControlPanelFollowsAWizardThatWasClosed)
{
    // Set before the launch, so that the wizard comes up in place of the control panel.
    setOnboardingCompleted(false);
    launch();
    EXPECT_NE(activeWindowTitle(), "Tavelin");
    runTool("xdotool", {"key", "alt+F4"});

    // Nothing here launches the program again, so these clicks find their targets only if the
    // panel opened by itself once the wizard was closed.
    screen().click("Dictionary");
    screen().click("History");
    EXPECT_EQ(activeWindowTitle(), "Tavelin");
    EXPECT_TRUE(screen().shows("Search"));
}

TEST_F(Launching, ItStartsAgainAfterAKill)
{
    launch();
    app->sendSignal(SIGKILL);
    EXPECT_EQ(app->exitCode(), std::nullopt);
    // A killed program cannot tidy up, so its socket is still in the folder. The new start must
    // not take that for a running instance.
    launch();
}

// As at a logout, while the program runs. Xlib's way out, from the thread of whichever connection found it out,
// crashed beside the main thread's own.
TEST_F(Launching, EndsWithoutACrashWhenTheDisplayGoesAway)
{
    // The outcome depends on which thread notices the loss first, so one round could pass by luck.
    for (int round = 0; round < 3; ++round) {
        QProcess server;
        // With -displayfd the server picks a free number and writes it out once it is ready.
        // Reading "5" thus means both that the display is :5 and that it can be used.
        server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24"});
        ASSERT_TRUE(server.waitForReadyRead(10'000));
        // A copy, so that only this one program loses its display and the fixture's own
        // environment stays as it was.
        QProcessEnvironment ownDisplay = environment;
        ownDisplay.insert("DISPLAY", ':' + QString::fromLatin1(server.readAllStandardOutput().trimmed()));
        AppProcess program(ownDisplay);
        // The log line says that the global shortcuts are on, so the keyboard is being watched
        // when the display goes.
        ASSERT_TRUE(program.prints("全局快捷键已启用"));
        server.kill();
        // A crash would end the program by a signal and leave no exit code, so this value shows an
        // orderly way out.
        EXPECT_EQ(program.exitCode(), EXIT_FAILURE);
    }
}

TEST_F(Launching, ACallbackThatNobodyAskedForSignsNoOneIn)
{
    launch();
    closeFrontWindow();
    // Carries a code in the query and tokens in the fragment, so neither form of callback may sign
    // anyone in.
    openAddress("tavelin://auth/callback?code=forged#access_token=forged&refresh_token=forged&expires_in=3600");

    EXPECT_TRUE(app->prints("A sign-in callback was refused"));
    // The refusal may be logged, but nothing of what the address carried, as a real one would hold
    // secrets.
    EXPECT_FALSE(app->output().contains("forged"));
    EXPECT_FALSE(isInFront());
    // value() throws when there is no file, so a keyring that is absent does not pass for one
    // without a session.
    EXPECT_FALSE(readFile(folders.applicationSupport + "/keyrings/login.keyring").value().contains("supabase"));
}

TEST_F(Launching, TheLaunchRenewsTheLoginItemAndReportsARollBack)
{
    prefer([](UserPreferences& stored) { stored.launchAtLogin = true; });
    // The marker, like the preference, is in place before the launch, as an earlier run would have
    // left it.
    ASSERT_TRUE(writePrivateFile(rollbackMarkerPath(folders), ""));
    launch();

    const QByteArray entry = readFile(folders.configuration + "/autostart/com.orvel.tavelin.desktop").value_or("");
    // The entry has to name this very build, so that the next login does not start a program from
    // some other place.
    EXPECT_THAT(entry.toStdString(), HasSubstr(programPath("tavelin").toStdString()));
    // The report is a desktop notification, seen here as a visible window of dunst, the
    // notification program.
    EXPECT_TRUE(waitUntil([] {
        return !runTool("xdotool", {"search", "--onlyvisible", "--class", "dunst"}).isEmpty();
    }));
    // Removed once it has been reported, so the next launch does not tell of the same rollback
    // again.
    EXPECT_FALSE(QFile::exists(rollbackMarkerPath(folders)));
}

TEST_F(Launching, TheTrayMenuAndTheWindowShortcutsWork)
{
    launch();
    closeFrontWindow();
    menus().openTrayMenu();
    // Entries are picked by number, so a change in the menu's order has to be followed here.
    AppMenus::choose(2);
    ASSERT_TRUE(waitUntil([this] { return isInFront(); }));

    // The shortcuts go to the active window, which is why the panel had to come to the front
    // first.
    runTool("xdotool", {"key", "ctrl+comma"});
    EXPECT_TRUE(screen().shows("Shortcuts"));
    runTool("xdotool", {"key", "ctrl+q"});
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(Launching, TheTrayMenuAddsAnotherProgramsSelectionToTheDictionary)
{
    launch();
    TargetProgram editor(TargetProgram::Kind::gtkEditor);
    runTool("xdotool", {"type", "Acme   Labs"});
    // Makes sure that all the typing has arrived, so that the selection below covers the whole
    // text.
    editor.expectContents("Acme   Labs");
    tapKeys({keycode::leftControl, keycode::a});
    menus().openTrayMenu();
    AppMenus::choose(5);

    EXPECT_TRUE(waitUntil([this] {
        // Typed with three spaces and stored with one: the selection is tidied before it becomes a
        // term. The raw JSON is searched, which needs no decoding and simply fails to match until
        // the term is written.
        return FileUserDefaults(folders).data("orvel.dictionary").value_or("").contains(R"("term":"Acme Labs")");
    }));
    EXPECT_FALSE(isInFront());
}

TEST_F(Launching, TheSelfTestInsertsIntoAnotherProgramAndReports)
{
    // Opened first and left in front, since the self-test inserts into the frontmost window.
    TargetProgram field(TargetProgram::Kind::qtField);
    const QString reportPath = folders.home + "/report.txt";
    environment.insert("ORVEL_SELF_TEST", "1");
    environment.insert("ORVEL_SELF_TEST_PATH", reportPath);
    environment.insert("ORVEL_INSERT_TEST_TEXT", " 自检 ok\n");

    AppProcess selfTest(environment);
    EXPECT_EQ(selfTest.exitCode(), 0);
    // The space in front and the line break at the end are taken off, which leaves the five
    // characters that the report gives as the length.
    field.expectContents("自检 ok");
    const QString report = QString::fromUtf8(readFile(reportPath).value_or(""));
    // Only the end of the report is compared, so the lines above it may differ from one machine to
    // the next.
    EXPECT_THAT(report.toStdString(),
                testing::EndsWith("permission.missing=<none>\ninsert.status=requested\ninsert.text.length=5\n"
                                  "insert.target.bundle=<frontmost>\ninsert.result=passed\n总结果: 通过。\n"));
    EXPECT_TRUE(selfTest.output().contains(report));

    environment.insert("ORVEL_FORMATTER_TEST", "1");
    EXPECT_EQ(AppProcess(environment).exitCode(), 21);
}

TEST_F(Launching, WithEveryPermissionMissingTheSelfTestPrintsItsReportAlone)
{
    const QString reportPath = folders.home + "/report.txt";
    environment.insert("ORVEL_SELF_TEST", "1");
    environment.insert("ORVEL_SELF_TEST_PATH", reportPath);
    // No sound server, no accessibility bus, and no X11 display to watch the keyboard on.
    environment.insert("PULSE_SERVER", "unix:/nonexistent");
    environment.insert("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent");
    // The address of the accessibility bus can also be asked for on the session bus, so both ways
    // are closed.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    environment.remove("DISPLAY");
    // Qt cannot start its X11 platform without a display and would end before the self-test. This
    // one needs none.
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    // Started without AppProcess, as standard output and standard error have to be told apart
    // here.
    QProcess selfTest;
    selfTest.setProcessEnvironment(environment);
    selfTest.start(programPath("tavelin"));
    ASSERT_TRUE(selfTest.waitForFinished());
    EXPECT_EQ(selfTest.exitCode(), 0);
    const QByteArray report = readFile(reportPath).value_or("");
    EXPECT_THAT(report.toStdString(),
                testing::EndsWith("permission.missing=microphone,accessibility,inputMonitoring\n"
                                  "insert.status=not_requested\n"
                                  "warning=缺少权限: microphone,accessibility,inputMonitoring\n"
                                  "总结果: 通过(警告 1 项)。\n"));
    // Standard output holds the report and nothing else, so a caller can read it as it is; the
    // warnings go to standard error.
    EXPECT_EQ(selfTest.readAllStandardOutput(), report);
    EXPECT_THAT(selfTest.readAllStandardError().toStdString(),
                HasSubstr("[Keyboard] Global shortcuts are unavailable"));
}

struct StartScript : Launching {
    StartScript()
    {
        // The preset is the last folder but one above the program: /src/build/debug/bin/tavelin
        // gives "debug".
        qputenv("TAVELIN_PRESET", QFileInfo(programPath("tavelin")).absolutePath().section('/', -2, -2).toUtf8());
        // Read again after the variable is set, as an environment copied earlier would not pass it
        // to the script.
        environment = QProcessEnvironment::systemEnvironment();
    }

    bool isLocalBackendRunning() const
    {
        // The whole command line is searched, with this test's own folder in it, so a backend
        // started from elsewhere is not counted.
        return !runTool("pgrep", {"-f", folders.applicationSupport + "/tavelin-backend"}).isEmpty();
    }

    const QString script = repositoryPath("scripts/start");
};

TEST_F(StartScript, OfTwoStartsAtOnceTheOneWithTheBackendStays)
{
    AppProcess one(environment, {}, script);
    AppProcess other(environment, {}, script);
    // Holds as soon as exactly one has ended, whichever it is. While both run it goes on waiting.
    ASSERT_TRUE(waitUntil([&] { return one.isRunning() != other.isRunning(); }));

    // The one that gives way ends with 0, as an ordinary second launch does.
    EXPECT_EQ((one.isRunning() ? other : one).exitCode(), 0);
    EXPECT_TRUE((one.isRunning() ? one : other).prints("全局快捷键已启用"));
    // The start that gave way must not have taken the other one's backend along when it ended.
    EXPECT_TRUE(isLocalBackendRunning());
}

TEST_F(StartScript, RunsTheLocalBackendForAsLongAsTheProgram)
{
    // Put into app, so that quit() below ends the program that the script started.
    ASSERT_TRUE(app.emplace(environment, QStringList(), script).prints("全局快捷键已启用"));
    EXPECT_TRUE(isLocalBackendRunning());
    openAddress("tavelin://auth/callback?code=forged");
    EXPECT_TRUE(app->prints("A sign-in callback was refused"));
    // The entry that opens addresses has to name the script and not the program alone, or a start
    // by link would come without the backend.
    EXPECT_THAT(readFile(folders.applicationSupport + "/applications/com.orvel.tavelin.desktop")->toStdString(),
                HasSubstr("/scripts/start"));
    quit();
    EXPECT_FALSE(isLocalBackendRunning());

    environment.insert("ORVEL_FORMATTER_TEST", "1");
    // The program's own exit code must come through the script unchanged.
    EXPECT_EQ(AppProcess(environment, {}, script).exitCode(), 21);

    environment.remove("DISPLAY");
    AppProcess withoutDisplay(environment, {}, repositoryPath("scripts/run"));
    EXPECT_EQ(withoutDisplay.exitCode(), 1);
    EXPECT_TRUE(withoutDisplay.output().contains("there is no display"));
}

} // namespace
} // namespace tavelin::test
