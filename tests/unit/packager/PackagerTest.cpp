#include "base/Files.h"
#include "support/common/Testing.h"
#include "support/update/TestBundles.h"
#include "update/BundleSignature.h"
#include "update/Sha512.h"
#include "update/Staging.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tavelin::test {
namespace {

struct PackagerTest : testing::Test {
    QTemporaryDir root;
    Folders folders = Folders::below(root.filePath("it's here"));
    QString applications = folders.home + "/Applications";
    QString key = root.filePath("key.pem");

    PackagerTest() { writePrivateFile(key, makeSigningKey()).value(); }

    int package(const QString& output, const QStringList& options) const
    {
        const QStringList usual{"--key",    key,   "--program", "/bin/true", "--resources", repositoryPath("packaging"),
                                "--output", output};
        return QProcess::execute(programPath("tavelin-packager"), usual + options);
    }
};

TEST_F(PackagerTest, AnInstalledReleaseAcceptsTheNextOne)
{
    const QString site = root.filePath("site");
    const QString modules = root.filePath("modules");
    ASSERT_TRUE(QDir().mkpath(modules));
    ASSERT_TRUE(writePrivateFile(modules + "/reader.so", "module"));
    ASSERT_EQ(package(applications, {"--app-version=1.0", "--info=ORVEL_WEB_URL=https://example.com"}), 0);
    ASSERT_EQ(package(site, {"--app-version=1.1"}), 0);
    ASSERT_EQ(package(site, {"--app-version=1.2", "--build=7", "--modules", modules}), 0);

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
    EXPECT_EQ(QProcess::execute(program), 0);
    EXPECT_EQ(BuildValues::load(program).info("CFBundleVersion"), "7");
    EXPECT_EQ(readFile(staged->appPath + "/Contents/lib/tavelin/reader.so"), "module");
    for (const char* path : {"", "/bin/tavelin", "/lib/tavelin/reader.so", "/Info.json",
                             "/Resources/com.orvel.tavelin.desktop", "/Resources/com.orvel.tavelin.svg"})
        EXPECT_TRUE(QFile::permissions(staged->appPath + "/Contents" + path).testFlag(QFile::ReadOther)) << path;
}

TEST_F(PackagerTest, BadInputLeavesTheEarlierReleaseWhole)
{
    ASSERT_EQ(package(applications, {"--app-version=1.0"}), 0);
    const QByteArray manifest = readFile(applications + "/latest.yml").value();
    for (const char* option :
         {"--key=/dev/null", "--program=/missing", "--modules=/missing", "--app-version=../2", "--info=nonsense"}) {
        EXPECT_EQ(package(applications, {"--app-version=2.0", option}), 1) << option;
        EXPECT_EQ(readFile(applications + "/latest.yml"), manifest);
        EXPECT_TRUE(signingIdentity(applications + "/Tavelin.app"));
    }
}

} // namespace
} // namespace tavelin::test
