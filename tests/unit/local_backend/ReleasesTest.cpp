// What the local backend publishes under /releases, read as the program's check for updates reads it.
#include "base/EventLoopScheduler.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Variant.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"
#include "support/common/Testing.h"
#include "update/UpdateCheckResult.h"
#include "update/Version.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace tavelin::test {
namespace {

/// The version of the build that both the program and the backend belong to.
const QString buildVersion = currentAppVersion(BuildValues::load(programPath("tavelin")));
/// Older than every release here.
const QString oldCopy = "0.1";

// The digest is the same four characters whatever the archive holds, so the cases that expect an
// offer also depend on the check not comparing it with the bytes.
QByteArray manifest(const QString& version, const QString& path)
{
    return format("version: {}\npath: {}\nsha512: 0f1e\n", version, path).toUtf8();
}

/// What the program makes of a check, in words that a failed comparison prints.
QString outcome(const UpdateCheckResult& result)
{
    // The three kinds of result give texts that can't be mistaken for one another, so one string
    // comparison covers both the kind and its details.
    return match(
        result, [](const UpdateCheckResult::UpToDate&) { return QString("up to date"); },
        [](const UpdateCheckResult::UpdateAvailable& offer) {
            // An offer without a download address reads "9.0 from nowhere", the form that the
            // expected texts below use for a version announced without an archive.
            return format("{} from {}", offer.latestVersion, offer.downloadURL.value_or(QUrl("nowhere")).toString());
        },
        [](const UpdateCheckResult::Unavailable& failure) { return "failed: " + failure.reason; });
}

// One backend as a client sees it. The address is copied once at construction, and requests share
// a single session.
class Site {
public:
    explicit Site(const LocalBackend& backend)
        : m_address(backend.address())
    {
    }

    HttpResult get(const QString& path) { return get(QUrl(m_address + path)); }

    // Turns the asynchronous request into a blocking one by waiting until the callback has filled
    // in the answer.
    HttpResult get(const QUrl& address)
    {
        // Stays empty until the callback runs, which tells "no answer yet" apart from an answer
        // that is itself a transport error.
        std::optional<HttpResult> answer;
        const Cancellable request = m_session.send({.url = address}, [&](const HttpResult& got) { answer = got; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        // After a timeout the expectation above has already failed the test; the transport error
        // only gives the caller a result to go on with.
        return answer.value_or(std::unexpected(TransportError()));
    }

    /// As the program with this version checks.
    QString check(const QString& runningVersion)
    {
        // The address is used twice, to fetch the manifest and to evaluate it: the manifest names
        // a bare file such as Tavelin-9.0.zip, while the expected offer is a full address under
        // /releases/.
        const QUrl manifestURL(m_address + "/releases/latest.yml");
        return outcome(evaluateManifestResponse(get(manifestURL), runningVersion, std::nullopt, manifestURL));
    }

private:
    QString m_address;
    // Must stay declared before the session, which is constructed with it and has to be destroyed
    // first.
    EventLoopScheduler m_scheduler;
    NetworkURLSession m_session{m_scheduler, URLSessionConfiguration::standard()};
};

} // namespace

// Runs all cases against one backend that was started before any of them, so each check has to
// reflect what the folder holds at that moment.
TEST(LocalBackendReleases, OfferOnlyAPackagedReleaseWhoseArchiveIsThereAndElseTheBuildsOwnVersion)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("package");
    QDir().mkpath(folder);
    // This file really exists next to the folder, so the case that names ../outside.zip is refused
    // for where the archive lies, not because it is missing.
    ASSERT_TRUE(writePrivateFile(scratch.filePath("outside.zip"), "not published"));
    LocalBackend backend({"--releases", folder});
    Site site(backend);

    struct Case {
        const char* what;
        std::map<QString, QByteArray> files;
        /// The version that the site announces, and the archive that it offers with it.
        QString announced;
        // Empty where the backend is expected to fall back to the build's own version, which it
        // announces without an archive.
        std::optional<QString> archive;
    };
    const Case cases[] = {
        {"nothing packaged", {}, buildVersion, std::nullopt},
        {"a newer release",
         {{"latest.yml", manifest("9.0", "Tavelin-9.0.zip")}, {"Tavelin-9.0.zip", "PK 9.0"}},
         "9.0",
         "Tavelin-9.0.zip"},
        {"an older release",
         {{"latest.yml", manifest("0.5", "Tavelin-0.5.zip")}, {"Tavelin-0.5.zip", "PK 0.5"}},
         "0.5",
         "Tavelin-0.5.zip"},
        {"a manifest that is no manifest",
         {{"latest.yml", "<!doctype html><h1>Not found</h1>"}, {"Tavelin-9.0.zip", "PK"}},
         buildVersion,
         std::nullopt},
        {"an archive that is not there",
         {{"latest.yml", manifest("9.0", "Tavelin-9.0.zip")}},
         buildVersion,
         std::nullopt},
        {"an archive outside the folder",
         {{"latest.yml", manifest("9.0", "../outside.zip")}},
         buildVersion,
         std::nullopt},
        {"an archive on another site",
         {{"latest.yml", manifest("9.0", "https://example.com/Tavelin-9.0.zip")}},
         buildVersion,
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Packaged while the backend runs, as scripts/package does.
        QDir(folder).removeRecursively();
        // Cases must not inherit files: the one with the unreadable manifest leaves a
        // Tavelin-9.0.zip, which would supply the very archive that the next case needs to be
        // absent.
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : test.files)
            ASSERT_TRUE(writePrivateFile(folder + '/' + name, bytes));
        // Lies inside the folder but is named by no manifest, for the 404 check at the end of the
        // loop.
        ASSERT_TRUE(writePrivateFile(folder + "/key.pem", "secret"));

        const QString offer = format("{} from {}", test.announced,
                                     test.archive ? backend.address() + "/releases/" + *test.archive : "nowhere");
        // The running build hears of a release only if it is newer. In the fallback cases both
        // versions are equal, so the comparison gives 0 and the text is "up to date".
        EXPECT_EQ(site.check(buildVersion), compareVersions(test.announced, buildVersion) > 0 ? offer : "up to date");
        // Version 0.1 is behind everything announced, so this check shows the announcement itself
        // even where the current build would see nothing new.
        EXPECT_EQ(site.check(oldCopy), offer);
        if (test.archive) {
            EXPECT_EQ(site.get("/releases/" + *test.archive).value().body, test.files.at(*test.archive));
        }

        EXPECT_THAT(site.get("/releases").value().body.toStdString(),
                    testing::HasSubstr(("Tavelin " + test.announced).toStdString()));
        // Being in the folder is not enough to be served, and the trailing slash matters:
        // "/releases" answers with a page, "/releases/" with 404.
        for (const char* unpublished : {"/releases/key.pem", "/releases/../outside.zip", "/releases/"})
            EXPECT_EQ(site.get(unpublished).value().status, 404) << unpublished;
    }
}

// Without the option the backend behaves as in the fallback cases above: it names its own version
// and has no archive to give, not even under the name that a packaged one would carry.
TEST(LocalBackendReleases, AnnounceTheBuildsOwnVersionWithoutAReleasesFolder)
{
    LocalBackend backend;
    Site site(backend);
    EXPECT_EQ(site.check(buildVersion), "up to date");
    EXPECT_EQ(site.check(oldCopy), buildVersion + " from nowhere");
    EXPECT_EQ(site.get("/releases/Tavelin-" + buildVersion + ".zip").value().status, 404);
}

} // namespace tavelin::test
