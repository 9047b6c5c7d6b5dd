/*
 * Runs the real packager program and feeds its output to the code that updates an installed app.
 * One release is installed, later ones go to a folder that plays the website, and the installed
 * one's build values decide where the manifest is expected. The manifest, archive and signature
 * therefore have to agree between the packager and the updater. Bad input must be refused without
 * touching an earlier release.
 */
#include "base/Files.h"
#include "platform/linux/TesseractModule.h"
#include "support/common/Testing.h"
#include "support/update/TestBundles.h"
#include "update/BundleSignature.h"
#include "update/Sha512.h"
#include "update/Staging.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace tavelin::test {
namespace {

// The members depend on the order of declaration: root must exist before the paths made from it.
struct PackagerTest : testing::Test {
    QTemporaryDir root;
    // The space and the apostrophe catch any step that passes paths on without quoting them.
    Folders folders = Folders::below(root.filePath("it's here"));
    QString applications = folders.home + "/Applications";
    QString key = root.filePath("key.pem");
    QString modules = root.filePath("modules");

    PackagerTest()
    {
        writePrivateFile(key, makeSigningKey()).value();
        QDir().mkpath(modules);
        // The file takes the name under which the program looks for its module, so the packager
        // can find it by that name.
        writePrivateFile(QDir(modules).filePath(QFileInfo(tesseract_module::relativePath).fileName()), "module")
            .value();
    }

    int package(const QString& output, const QStringList& options) const
    {
        const QStringList usual{
            "--key",     key,     "--program", "/bin/true", "--resources", repositoryPath("packaging"),
            "--modules", modules, "--output",  output};
        // The extra options come last. The tests for bad input rely on that: a repeated option
        // such as --key has to override the usual one.
        return QProcess::execute(programPath("tavelin-packager"), usual + options);
    }
};

TEST_F(PackagerTest, AnInstalledReleaseAcceptsTheNextOne)
{
    const QString site = root.filePath("site");
    ASSERT_EQ(package(applications, {"--app-version=1.0", "--info=ORVEL_WEB_URL=https://example.com"}), 0);
    ASSERT_EQ(package(site, {"--app-version=1.1"}), 0);
    // Goes to the same folder as 1.1, and the manifest must then describe this later release.
    ASSERT_EQ(package(site, {"--app-version=1.2", "--build=7"}), 0);

    // The address given with --info when packaging 1.0 returns here and becomes the base of the
    // download URL.
    const auto running = BuildValues::load(applications + "/Tavelin.app/Contents/bin/tavelin");
    const auto manifest =
        UpdateManifest::parse(QString::fromUtf8(readFile(site + "/latest.yml").value()), updateManifestURL(running));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, "1.2");
    EXPECT_EQ(manifest->downloadURL, QUrl("https://example.com/releases/Tavelin-1.2.zip"));
    const QByteArray archive = readFile(site + "/Tavelin-1.2.zip").value();
    EXPECT_EQ(manifest->sha512, sha512Hex(archive));

    const StagingResult staged = stageArchive(archive, *manifest, running, folders);
    ASSERT_TRUE(staged) << staged.error().errorDescription();
    const QString program = staged->appPath + "/Contents/bin/tavelin";
    // The packaged program is /bin/true, so starting it from the staged app ends with 0.
    EXPECT_EQ(QProcess::execute(program), 0);
    EXPECT_EQ(BuildValues::load(program).info("CFBundleVersion"), "7");
    // Where the program will look for it.
    EXPECT_EQ(readFile(QDir(staged->appPath + "/Contents/bin").filePath(tesseract_module::relativePath)), "module");
    // Other users must be able to read the app. The empty path stands for the Contents folder
    // itself.
    for (const char* path : {"", "/bin/tavelin", "/lib/tavelin/tesseract-reader.so", "/Info.json",
                             "/Resources/com.orvel.tavelin.desktop", "/Resources/com.orvel.tavelin.svg"})
        EXPECT_TRUE(QFile::permissions(staged->appPath + "/Contents" + path).testFlag(QFile::ReadOther)) << path;
}

TEST_F(PackagerTest, BadInputLeavesTheEarlierReleaseWhole)
{
    ASSERT_EQ(package(applications, {"--app-version=1.0"}), 0);
    const QByteArray manifest = readFile(applications + "/latest.yml").value();
    const QString noModules = root.filePath("none");
    ASSERT_TRUE(QDir().mkpath(noModules));
    for (const QString& option : QStringList{"--key=/dev/null", "--program=/missing", "--modules=/missing",
                                             "--modules=" + noModules, "--app-version=../2", "--info=nonsense"}) {
        // The exit code 1 is the packager's own refusal; QProcess::execute() returns negative
        // values when a program crashes or cannot be started.
        EXPECT_EQ(package(applications, {"--app-version=2.0", option}), 1) << option.toStdString();
        EXPECT_EQ(readFile(applications + "/latest.yml"), manifest);
        // The installed app must still carry a signature that can be read, so nothing in it may
        // have been half replaced.
        EXPECT_TRUE(signingIdentity(applications + "/Tavelin.app"));
    }
}

} // namespace
} // namespace tavelin::test
