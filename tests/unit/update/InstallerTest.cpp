/*
 * Runs updates end to end on real files: a signed bundle is zipped, served by a local scripted
 * server, staged, and swapped in by a shell script. The fixture's stage packs and serves an
 * archive and passes its digest to download, which waits for the result. Refusals go through
 * expectRefusal, which also checks that nothing was left behind and that the installed version is
 * unchanged. The replacement tests run the real script, one of them killing it at many moments,
 * and then look at the installed bundle, the files beside it and the rollback marker.
 */
#include "base/Files.h"
#include "base/Format.h"
#include "platform/NetworkURLSession.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Programs.h"
#include "support/common/ScriptedServer.h"
#include "support/common/Testing.h"
#include "support/update/TestBundles.h"
#include "update/BundleSignature.h"
#include "update/LiveAppUpdating.h"
#include "update/Sha512.h"
#include "update/Staging.h"
#include "update/UpdateScript.h"
#include "update/Version.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace tavelin::test {
namespace {

using enum UpdateInstallReadinessIssue;
using std::chrono::microseconds;

constexpr auto untrusted = "更新包签名不可信,已拒绝安装";

/// For a script that is to go ahead at once.
qint64 endedProcess()
{
    QProcess process;
    process.start("true", QStringList());
    EXPECT_TRUE(process.waitForStarted());
    // Has to be read while the process is known to QProcess, which reports 0 once it has finished.
    const qint64 id = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return id;
}

// Probes the lock by trying to take it without waiting. Closing the descriptor gives it back at
// once.
bool isUnlocked(const QString& lockPath)
{
    const int lock = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    // A lock file that cannot be opened counts as unlocked, which covers a script killed before it
    // made one.
    if (lock < 0)
        return true;
    const bool unlocked = flock(lock, LOCK_EX | LOCK_NB) == 0;
    close(lock);
    return unlocked;
}

void copyTree(const QString& from, const QString& to)
{
    // The target has to go first, because cp would put the copy inside a folder that already
    // exists.
    QDir(to).removeRecursively();
    QDir().mkpath(QFileInfo(to).path());
    // The -a keeps permissions, which matter here since a changed execute bit makes a bundle
    // invalid.
    outputOf("cp", {"-a", from, to});
}

/// Version 1 is installed and version 2 is about to be published, both under names that a shell would trip over.
struct InstallerTest : testing::Test {
    // Declared first, since the paths below are built from it, and thus removed last.
    QTemporaryDir root;
    Folders folders = Folders::below(root.filePath("it's $(here)"));
    QByteArray key = makeSigningKey();
    QString installed = folders.home + "/Applications/Tavelin.app";
    QString outbox = root.filePath("outbox");
    QString bundleName = "New'; exit; '.app";
    QString release = outbox + '/' + bundleName;
    QString installedVersion = "1";

    ManualScheduler scheduler;
    ScriptedServer server;
    NetworkURLSession network{scheduler, URLSessionConfiguration::standard()};
    double progress = 0;
    int terminations = 0;

    InstallerTest()
    {
        makeBundle(installed, "1", key);
        makeBundle(release, "2", key);
    }

    // Loaded anew on each call, so a test may move or rebuild the installed bundle and the next
    // updater sees it.
    BuildValues build() const { return BuildValues::load(installed + "/Contents/bin/tavelin"); }
    LiveAppUpdating updater()
    {
        // Counts the requests to quit instead of ending the test program.
        return {network, scheduler, build(), folders, [this] { ++terminations; }};
    }

    // Without a digest the check of the archive's hash is skipped, which lets a test reach the
    // checks that come after it.
    StagingResult download(const std::optional<QString>& sha512 = {}, const QString& announced = "2")
    {
        const UpdateManifest manifest{
            .version = announced, .sha512 = sha512, .downloadURL = server.address() + "/update.zip"};
        std::optional<StagingResult> result;
        LiveAppUpdating installer = updater();
        installer.stage(
            manifest, [this](double fraction) { progress = fraction; }, [&](StagingResult staged) { result = staged; });
        // The updater and the result are locals that the callback refers to, so the wait must end
        // before they go.
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value();
    }

    StagingResult stage(const QStringList& entries, const QString& announced = "2")
    {
        const QByteArray archive = zipOf(outbox, entries);
        server.on("/update.zip", 200, archive);
        // Upper case and a line break are added to the digest on purpose: the comparison has to
        // accept both.
        return download(sha512Hex(archive).toUpper() + '\n', announced);
    }

    // Staging folders that are still there; both a refusal and a finished update must leave none.
    QStringList leftovers() const { return QDir(folders.temporary).entryList({"tavelin-update-*"}); }

    // A test that installs another version has to set installedVersion as well, or the last check
    // fails.
    void expectRefusal(const StagingResult& result, const QString& reason)
    {
        ASSERT_FALSE(result);
        EXPECT_THAT(result.error().errorDescription().toStdString(), testing::HasSubstr(reason.toStdString()));
        EXPECT_THAT(leftovers(), testing::IsEmpty());
        EXPECT_EQ(currentAppVersion(build()), installedVersion);
    }

    /// What a replacement may leave beside the installed bundle.
    bool leftBeside() const
    {
        return QFile::exists(installed + ".new") || QFile::exists(installed + ".old")
            || QFile::exists(installed + ".bak");
    }

    /// The version that the script has launched, from a bundle that must be whole.
    QByteArray launchedVersion() const
    {
        const auto launched = [this] { return readFile(installed + ".launched").value_or(""); };
        // The script runs on by itself after the application has quit, so its launch has to be
        // waited for.
        EXPECT_TRUE(waitUntil([&] { return !launched().isEmpty(); }));
        EXPECT_TRUE(signingIdentity(installed));
        EXPECT_FALSE(leftBeside());
        return launched();
    }
};

TEST_F(InstallerTest, StagesAVerifiedBundleInAPrivateFolder)
{
    const QStringList opened{"/Contents", "/Contents/bin/tavelin"};
    // Opened after signing, and the bundle still passes: the signature does not cover this bit, so
    // staging itself has to clear it.
    for (const QString& path : opened)
        QFile::setPermissions(release + path, QFile::permissions(release + path) | QFile::WriteOther);

    const StagingResult staged = stage({bundleName});
    ASSERT_TRUE(staged) << staged.error().errorDescription();
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(staged->appPath, staged->stagingDir + '/' + bundleName);
    // Without the execute bit on the folder, other users cannot reach anything inside it.
    EXPECT_FALSE(QFile::permissions(staged->stagingDir).testAnyFlags(QFile::ExeGroup | QFile::ExeOther));
    for (const QString& path : opened)
        EXPECT_FALSE(QFile::permissions(staged->appPath + path).testFlag(QFile::WriteOther)) << path;
}

TEST_F(InstallerTest, ApplyingQuitsAndComesBackAsTheNewVersion)
{
    const StagedUpdate staged = stageArchive(zipOf(outbox, {bundleName}), {.version = "2"}, build(), folders).value();
    // Remains of an earlier replacement, which must be gone once the new version runs.
    makeBundle(installed + ".bak", "0", key);

    // The script waits for the process that started it, so a child plays the application.
    const pid_t application = fork();
    // The child exits with 0 only through the callback that asks the application to quit. If apply
    // returns, the status is 1. _exit skips destructors, so the child does not delete the
    // temporary folder that the parent still uses.
    if (application == 0) {
        LiveAppUpdating(network, scheduler, build(), folders, [] { _exit(0); }).apply(staged, installed);
        _exit(1);
    }
    int status = -1;
    // Also reaps the child. Until then its process id would still exist, and the script waits for
    // that process to go.
    ASSERT_EQ(waitpid(application, &status, 0), application);
    ASSERT_EQ(status, 0);

    EXPECT_EQ(launchedVersion(), "2");
    EXPECT_THAT(leftovers(), testing::IsEmpty());
    EXPECT_FALSE(takeRollbackMarker(folders));
}

TEST_F(InstallerTest, TheScriptWaitsForTheApplicationAndRollsAFailedCopyBack)
{
    QProcess application;
    // With no arguments cat reads its input until that is closed, so the test decides when the
    // application ends.
    application.start("cat", QStringList());
    ASSERT_TRUE(application.waitForStarted());
    // The staged bundle does not exist, so the copy must fail and the old version must come back.
    const QString script = updateScriptText(application.processId(), installed, root.filePath("gone/Tavelin.app"),
                                            rollbackMarkerPath(folders));
    QProcess shell;
    shell.start("/bin/sh", {"-c", script});
    // Expected to time out: the script may not go on while cat is running.
    EXPECT_FALSE(shell.waitForFinished(300));
    // A launch meanwhile must not take the script's work for the remains of one that was cut short.
    makeBundle(installed + ".new", "2", key);
    undoInterruptedReplacement(build(), folders);
    EXPECT_TRUE(QFile::exists(installed + ".new"));
    // Ends cat, which lets the script proceed to its copy.
    application.closeWriteChannel();
    ASSERT_TRUE(application.waitForFinished() && shell.waitForFinished());

    EXPECT_EQ(launchedVersion(), "1");
    EXPECT_TRUE(takeRollbackMarker(folders));
    // Taking the marker removes it, so a rollback is reported once.
    EXPECT_FALSE(takeRollbackMarker(folders));
}

/// As a power cut or a logout would, at many moments of the copy and the swap.
TEST_F(InstallerTest, AKilledReplacementLeavesAWholeCopyThatTheNextLaunchTidiesUp)
{
    // A large file keeps the copy going long enough to be cut at many points.
    writePrivateFile(release + "/Contents/lib/large", QByteArray(16 << 20, 'x')).value();
    // The added file is not in the old listing, so the bundle has to be signed again to be valid.
    signBundle(release, releaseBundleIdentifier, key).value();
    const QString original = root.filePath("original.app");
    copyTree(installed, original);
    const QString staged = root.filePath("staging/Tavelin.app");

    // Returns how long the script ran.
    const auto replace = [&](std::optional<microseconds> killAfter) {
        copyTree(release, staged); // The script removes its staging folder once it has succeeded.
        QProcess shell;
        // Makes the shell the leader of its own process group, so that the kill reaches the tools
        // it has started but not the test.
        shell.setChildProcessModifier([] { setpgid(0, 0); });
        QElapsedTimer clock;
        clock.start();
        shell.start("/bin/sh",
                    {"-c", updateScriptText(endedProcess(), installed, staged, rollbackMarkerPath(folders))});
        EXPECT_TRUE(shell.waitForStarted());
        // A negative id addresses the whole group.
        const auto group = static_cast<pid_t>(-shell.processId());
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            kill(group, SIGKILL);
        }
        EXPECT_TRUE(shell.waitForFinished());
        // The copying tool, killed with it, may hold the script's lock a moment longer.
        EXPECT_TRUE(waitUntil([&] { return isUnlocked(rollbackMarkerPath(folders) + ".lock"); }));
        return microseconds(clock.nsecsElapsed() / 1000);
    };

    // An undisturbed run comes first. It proves that the update works and gives the time over
    // which the kills are spread.
    const microseconds whole = replace(std::nullopt);
    EXPECT_EQ(launchedVersion(), "2");
    EXPECT_EQ(bundleVersion(installed), "2");
    EXPECT_FALSE(takeRollbackMarker(folders));

    constexpr int moments = 40;
    for (int moment = 0; moment < moments; ++moment) {
        copyTree(original, installed);
        // For a run of 80 ms the kills come 2 ms apart, from 0 to 78 ms.
        const microseconds killAfter = whole * moment / moments;
        SCOPED_TRACE(format("killed after {} µs of {}", killAfter.count(), whole.count()).toStdString());
        replace(killAfter);

        // Checked before anything is tidied: whatever the moment, the bundle in place is whole and
        // is either the old or the new one.
        ASSERT_TRUE(signingIdentity(installed));
        const std::optional<QString> version = bundleVersion(installed);
        ASSERT_THAT(version, testing::AnyOf("1", "2"));
        // Has to be noted now, because tidying removes this copy.
        const bool copyBegun = QFile::exists(installed + ".new");
        undoInterruptedReplacement(build(), folders);
        EXPECT_FALSE(leftBeside());
        // A rollback is reported only if the copy had begun and the old version is still in place.
        // A kill before the copy or after the swap leaves nothing to report.
        EXPECT_EQ(takeRollbackMarker(folders), version == "1" && copyBegun);
        EXPECT_EQ(bundleVersion(installed), version);
    }
}

TEST_F(InstallerTest, KeepsRunningWhenPartOfTheStagedUpdateHasVanished)
{
    const StagedUpdate staged = stage({bundleName}).value();
    // The staged bundle was verified already, so this damage comes between staging and applying.
    QFile::remove(staged.appPath + "/Contents/bin/tavelin");

    EXPECT_FALSE(updater().apply(staged, installed));
    EXPECT_EQ(terminations, 0);
    EXPECT_THAT(leftovers(), testing::IsEmpty());
}

TEST_F(InstallerTest, NeitherInstallsNorRemovesWhatHasTakenTheStagingFoldersName)
{
    const StagedUpdate staged = stage({bundleName}).value();
    QDir(staged.stagingDir).removeRecursively();
    // A link now stands where the staging folder was and leads to a folder with a valid bundle.
    ASSERT_TRUE(QFile::link(outbox, staged.stagingDir));

    EXPECT_FALSE(updater().apply(staged, installed));
    EXPECT_EQ(terminations, 0);
    // Cleaning up through the link would have emptied the outbox.
    EXPECT_TRUE(signingIdentity(release));
}

TEST_F(InstallerTest, RefusesABadDownload)
{
    const QByteArray archive = zipOf(outbox, {bundleName});
    server.on("/update.zip", 200, archive);
    expectRefusal(download(sha512Hex("other")), "更新包校验失败(sha512 不匹配)");
    server.on("/update.zip", [&](const ScriptedServer::Call& call) { call.answerHalf(archive); });
    // No digest is given, so the break in the transfer itself has to be noticed.
    expectRefusal(download(), "下载失败:");
    server.on("/update.zip", 404, "<html>Not found</html>");
    // The page sent with the 404 gets as far as unpacking and is refused there, as it is no
    // archive.
    expectRefusal(download(), "解压失败:End-of-central-directory");
}

TEST_F(InstallerTest, RefusesAnArchiveThatReachesOutsideOrHoldsNoBundle)
{
    writePrivateFile(root.filePath("outside"), "x").value();
    // The unpacking tool only warns and skips such an entry, yet the warning alone is enough for a
    // refusal.
    expectRefusal(stage({bundleName, "../outside"}), R"(解压失败:warning: skipped "../")");

    ASSERT_TRUE(QFile::link(folders.home, outbox + "/home"));
    expectRefusal(stage({bundleName, "home"}), "解压失败:home is a link");

    // A link, and then a file that is to be written through it.
    const QString victim = folders.home + "/Applications/planted";
    // Exists only so that it can be packed. It is removed before the download, and its return
    // would prove a write through the link. stage would leave no moment for that, hence the
    // separate steps.
    writePrivateFile(victim, "x").value();
    server.on("/update.zip", 200, zipOf(outbox, {"home", "home/Applications/planted", bundleName}));
    QFile::remove(victim);
    expectRefusal(download(), "解压失败:");
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_TRUE(signingIdentity(installed));

    // A bundle one folder down is not looked for.
    makeBundle(outbox + "/nested/Tavelin.app", "2", key);
    expectRefusal(stage({"nested"}), "解压失败:未找到 .app");
}

TEST_F(InstallerTest, RefusesABundleThatIsNotExactlyWhatOurKeySigned)
{
    const QString program = release + "/Contents/bin/tavelin";
    const QString information = release + "/Contents/Info.json";
    const QString signature = release + "/Contents/Signature.json";
    // Changes a file and puts its new digest into the listing, so the two agree and only the
    // signature over the listing can give it away. The old digest is taken before the file is
    // overwritten.
    const auto forgeListing = [&] {
        const QByteArray digest = sha512Hex(readFile(information).value()).toLatin1();
        writePrivateFile(information, "{}").value();
        writePrivateFile(signature, readFile(signature)->replace(digest, sha512Hex("{}").toLatin1())).value();
    };
    const std::pair<const char*, Callback<>> tamperings[] = {
        {"another key", [&] { makeBundle(release, "2", makeSigningKey()); }},
        {"another identifier", [&] { signBundle(release, "org.other", key).value(); }},
        {"no signature", [&] { QFile::remove(signature); }},
        {"a changed file", [&] { writePrivateFile(information, "{}").value(); }},
        {"a changed file and listing", forgeListing},
        {"an extra file", [&] { writePrivateFile(release + "/.hidden", "").value(); }},
        {"a missing file", [&] { QFile::remove(information); }},
        {"another execute bit", [&] { QFile::setPermissions(program, QFile::ReadOwner); }},
    };
    for (const auto& [name, tamper] : tamperings) {
        SCOPED_TRACE(name);
        // Each tampering starts from a fresh valid bundle, so one case cannot cause the refusal of
        // the next.
        QDir(release).removeRecursively();
        makeBundle(release, "2", key);
        tamper();
        expectRefusal(stage({bundleName}), untrusted);
    }
}

TEST_F(InstallerTest, RefusesABundleThatIsNotTheAnnouncedSuccessor)
{
    installedVersion = "2.0";
    makeBundle(installed, installedVersion, key);
    // The version inside the bundle must be newer than the installed 2.0 and also equal the
    // announced one: 3.1 announced as 3.0 is refused though it is newer. The number 3 does not
    // count as the text "3".
    struct Case {
        const char* name;
        QByteArray information;
        QString announced;
    };
    const Case cases[] = {
        {"an older release announced as newer", R"({"CFBundleShortVersionString":"1.0"})", "9.9"},
        {"an older release announced as itself", R"({"CFBundleShortVersionString":"1.0"})", "1.0"},
        {"the same release", R"({"CFBundleShortVersionString":"2.0"})", "2.0"},
        {"a newer release than the announced one", R"({"CFBundleShortVersionString":"3.1"})", "3.0"},
        {"no version of its own", R"({"TavelinBuildChannel":"release"})", "3.0"},
        {"a version that is no text", R"({"CFBundleShortVersionString":3})", "3"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        writePrivateFile(release + "/Contents/Info.json", refused.information).value();
        // Signed with the right key after the change, so the version is the only ground for
        // refusal.
        signBundle(release, releaseBundleIdentifier, key).value();
        expectRefusal(stage({bundleName}, refused.announced), untrusted);
        EXPECT_TRUE(signingIdentity(installed));
    }
}

TEST_F(InstallerTest, ACopyThatCannotBeReplacedStagesNothing)
{
    EXPECT_THAT(UpdateInstallReadiness::evaluate(build(), folders).issues, testing::IsEmpty());

    // The parent is called Applications but is not the one in the home folder, so the name alone
    // does not count.
    installed = root.filePath("Downloads/Applications/Tavelin.app");
    makeBundle(installed, "1", key);
    expectRefusal(stage({bundleName}), "当前安装环境不支持自动更新");

    QFile::remove(installed + "/Contents/Signature.json");
    // Without a signature of its own the installed copy is refused as untrusted, ahead of the
    // complaint about its place.
    expectRefusal(stage({bundleName}), untrusted);

    // Nothing exists at this path, so all four issues come together, in this fixed order.
    installed = root.filePath("missing/Tavelin.app");
    EXPECT_THAT(UpdateInstallReadiness::evaluate(build(), folders).issues,
                testing::ElementsAre(developmentBuild, codeSigning, outsideApplicationsFolder, readOnlyDirectory));
}

} // namespace
} // namespace tavelin::test
