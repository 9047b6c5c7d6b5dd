// A packaged copy of the real program finds, downloads and installs its successor.
#include "base/Files.h"
#include "base/Format.h"
#include "support/app/WholeProgram.h"
#include "support/common/Programs.h"
#include "support/common/ScriptedServer.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/update/TestBundles.h"
#include "update/BundleSignature.h"
#include "update/UpdateScript.h"
#include "update/Version.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace tavelin::test {
namespace {

using testing::IsEmpty;

/// Version 1.0 is installed under a name that a shell would trip over, and the site announces 2.0.
struct SelfUpdate : WholeProgram {
    QTemporaryDir scratch;
    ScriptedServer site;
    QString installed = folders.home + "/Applications/Ann's \"own\" $tools/Tavelin.app";
    QString program = installed + "/Contents/bin/tavelin";
    QByteArray archive;
    /// The copy that the update script has started; no child of ours.
    ProcessID successor = 0;

    SelfUpdate()
    {
        writePrivateFile(scratch.filePath("key.pem"), makeSigningKey()).value();
        package("1.0");
        const QString folder = QFileInfo(installed).path();
        QDir().mkpath(folder);
        outputOf("unzip", {"-q", scratch.filePath("Tavelin-1.0.zip"), "-d", folder});

        package("2.0");
        archive = readFile(scratch.filePath("Tavelin-2.0.zip")).value();
        site.on("/releases/latest.yml", 200, readFile(scratch.filePath("latest.yml")).value());
        site.on("/releases/Tavelin-2.0.zip", 200, archive);
        environment.remove("ORVEL_WEB_URL");
    }

    ~SelfUpdate() override
    {
        if (successor > 0) {
            kill(static_cast<pid_t>(successor), SIGTERM);
            EXPECT_TRUE(waitUntil([this] { return !runsInstalledProgram(successor); }));
        }
        QDir(QFileInfo(installed).path()).removeRecursively();
        for (const QString& name : stagingFolders())
            QDir(folders.temporary + '/' + name).removeRecursively();
    }

    void package(const QString& version) const
    {
        packageRelease(version, scratch.filePath("key.pem"), scratch.path(),
                       {"--info", "ORVEL_WEB_URL=" + site.address()});
    }

    QStringList stagingFolders() const { return QDir(folders.temporary).entryList({"tavelin-update-*"}); }

    bool runsInstalledProgram(ProcessID process) const
    {
        return QFile::symLinkTarget(format("/proc/{}/exe", process)) == program;
    }

    /// The daily check raises the banner, and its button starts the download.
    void launchAndDownload()
    {
        launch({}, program);
        ASSERT_TRUE(dismissesNotification("New Version 2.0")); // It could cover the button.
        ASSERT_TRUE(screen().shows("Tavelin 2.0 可用"));
        screen().click("Update");
    }

    /// Puts a tool of ours before the real one, where the update script will look for it.
    void putOnPath(const QString& tool, const QString& script)
    {
        const QString path = scratch.filePath("bin/" + tool);
        writePrivateFile(path, script.toUtf8()).value();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        environment.insert("PATH", scratch.filePath("bin") + ':' + environment.value("PATH"));
    }

    void quitToInstall()
    {
        ASSERT_TRUE(screen().shows("Tavelin 2.0 已下载"));
        screen().click("Update");
        ASSERT_EQ(app->exitCode(), 0);
    }

    void restartFromTheBanner()
    {
        ASSERT_NO_FATAL_FAILURE(quitToInstall());
        ASSERT_TRUE(waitUntil([this] {
            const ProcessID front = runTool("xdotool", {"getactivewindow", "getwindowpid"}).trimmed().toLongLong();
            successor = runsInstalledProgram(front) ? front : 0;
            return successor > 0;
        }));
    }

    void expectWholeInstallationOf(const QString& version) const
    {
        EXPECT_TRUE(signingIdentity(installed));
        EXPECT_EQ(currentAppVersion(BuildValues::load(program)), version);
        for (const char* leftover : {".new", ".old", ".bak"})
            EXPECT_FALSE(QFile::exists(installed + leftover)) << leftover;
    }

    /// Closes notifications until one has held the text; the daemon tells the texts of closed ones only.
    [[nodiscard]] static bool dismissesNotification(const QByteArray& text)
    {
        return waitUntil([&] {
            runTool("dunstctl", {"close-all"});
            return runTool("dunstctl", {"history"}).contains(text);
        });
    }
};

TEST_F(SelfUpdate, ItReplacesItselfAndComesBackAsTheNewerVersion)
{
    ASSERT_NO_FATAL_FAILURE(launchAndDownload());
    ASSERT_NO_FATAL_FAILURE(restartFromTheBanner());

    EXPECT_TRUE(AppScreen(successor).shows("Version v2.0"));
    expectWholeInstallationOf("2.0");
    EXPECT_THAT(stagingFolders(), IsEmpty());

    AppScreen(successor).click("Check for Updates");
    EXPECT_TRUE(AppScreen(successor).shows("Up to date"));
}

TEST_F(SelfUpdate, AFailedCopyRollsBackAndTheNextLaunchSaysSo)
{
    // As on a full disk, the real tool stops part of the way through the program.
    putOnPath("cp", format("#!/bin/sh\nulimit -f 100\nexec {} \"$@\"\n", QStandardPaths::findExecutable("cp")));

    ASSERT_NO_FATAL_FAILURE(launchAndDownload());
    ASSERT_NO_FATAL_FAILURE(restartFromTheBanner());

    EXPECT_TRUE(AppScreen(successor).shows("Version v1.0"));
    expectWholeInstallationOf("1.0");
    EXPECT_TRUE(dismissesNotification("rolled back to the previous version"));
    EXPECT_FALSE(QFile::exists(rollbackMarkerPath(folders)));
}

TEST_F(SelfUpdate, AReplacementKilledBeforeTheSwapIsUndoneAtTheNextLaunch)
{
    // As on a slow disk, flushing the copy holds the script before the swap. There it dies, as in a power cut.
    const QString holders = scratch.filePath("holders");
    putOnPath("sync", format("#!/bin/sh\necho $PPID $$ > '{}'\nexec sleep 600\n", holders));
    ASSERT_NO_FATAL_FAILURE(launchAndDownload());
    ASSERT_NO_FATAL_FAILURE(quitToInstall());
    ASSERT_TRUE(waitUntil([&] { return readFile(holders).value_or("").endsWith('\n'); }));
    for (const QByteArray& process : readFile(holders)->trimmed().split(' ')) {
        kill(static_cast<pid_t>(process.toLongLong()), SIGKILL);
        // Its open files, the script's lock among them, close as it dies.
        EXPECT_TRUE(waitUntil([&] { return !QFile::exists("/proc/" + process + "/fd/0"); }));
    }
    ASSERT_TRUE(QFile::exists(installed + ".new"));

    launch({}, program);
    EXPECT_TRUE(screen().shows("Version v1.0"));
    expectWholeInstallationOf("1.0");
    EXPECT_TRUE(dismissesNotification("rolled back to the previous version"));
    EXPECT_FALSE(QFile::exists(rollbackMarkerPath(folders)));
}

TEST_F(SelfUpdate, TheNotificationStartsTheUpdateAndARefusalSaysWhy)
{
    site.on("/releases/Tavelin-2.0.zip", 200, archive + "tampered");
    launch({}, program);
    ASSERT_TRUE(waitUntil([] { return runTool("dunstctl", {"count", "displayed"}).trimmed().toInt() > 0; }));
    runTool("dunstctl", {"action"});

    EXPECT_TRUE(screen().shows("更新包校验失败(sha512 不匹配)"));
    expectWholeInstallationOf("1.0");
    EXPECT_THAT(stagingFolders(), IsEmpty());
}

} // namespace
} // namespace tavelin::test
