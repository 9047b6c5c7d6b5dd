/*
 * Pins down how version strings compare, which builds count as non-release, and what an update
 * manifest yields. The manifest tests go through check(), which hands a body to
 * evaluateManifestResponse as a 200 answer for an app at 1.3.9, so the cases differ in their
 * manifest text alone. The outcome is one of three alternatives: one test matches all three, the
 * other takes the available update outright.
 */
#include "support/common/Testing.h"
#include "update/UpdateCheckResult.h"
#include "update/Version.h"

namespace tavelin::test {
namespace {

// Relative addresses resolve against this: "Tavelin-2.zip" lands beside latest.yml in /releases/,
// "/a.zip" at the root of the host.
const QUrl manifestURL("https://site.test/releases/latest.yml");

UpdateCheckResult check(const QByteArray& body)
{
    return evaluateManifestResponse(HttpResponse{.status = 200, .body = body}, "1.3.9", std::nullopt, manifestURL);
}

TEST(Version, ComparesNumericallyPieceByPiece)
{
    // An empty piece counts as 0, so " V1..2" equals 1.2.0. Twenty nines do not fit in 64 bits,
    // and such a piece is expected to equal 0.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1.10.0", "1.9.9", 1}, {" V1..2", "1.2.0", 0},           {"2.0.0-beta", "2.0.0", 0},
        {"", "0.0.1", -1},      {"99999999999999999999", "0", 0}, {"1.2.3-beta.4", "1.2.3", 1},
    };
    for (const auto& [a, b, order] : cases) {
        EXPECT_EQ(compareVersions(a, b), order) << a;
        // Swapping the arguments must flip the sign, and leave 0 as it is.
        EXPECT_EQ(compareVersions(b, a), -order) << a;
    }
}

TEST(Version, OnlyTheReleaseChannelAndIdentifierMakeARelease)
{
    EXPECT_FALSE(isNonReleaseBuild({}));
    EXPECT_FALSE(isNonReleaseBuild({.information = {{"TavelinBuildChannel", " Release\n"}}}));
    EXPECT_TRUE(isNonReleaseBuild({.information = {{"TavelinBuildChannel", "beta"}}}));
    EXPECT_TRUE(isNonReleaseBuild({.information = {{"CFBundleIdentifier", "org.other"}}}));
}

TEST(UpdateCheck, ReadsTheVersionOfAManifest)
{
    // With both keys present, version wins over tag. One invalid UTF-8 byte makes the whole
    // manifest unreadable, even after a good version line.
    const std::pair<QByteArray, QString> cases[] = {
        {"Version: 'V1.4.0'", "1.4.0"},
        {"tag: v2.0.0", "2.0.0"},
        {"version: 1.4.0\r\ntag: 2.0.0", "1.4.0"},
        {"version: 1.4.0\u2028  version: \"1.5.0\"", "1.5.0"},
        {"version: 1.3.9.0", "up to date"},
        {"version: 1.3", "up to date"},
        {"# version: 9\nversion : 9\n- version: 9\nversions: 9", "更新信息不可读"},
        {"version: 9\n\xff", "更新信息不可读"},
    };
    for (const auto& [body, expected] : cases) {
        const QString outcome = match(
            check(body), [](const UpdateCheckResult::UpToDate&) { return QString("up to date"); },
            [](const UpdateCheckResult::UpdateAvailable& update) { return update.latestVersion; },
            [](const UpdateCheckResult::Unavailable& failure) { return failure.reason; });
        EXPECT_EQ(outcome, expected) << body.toStdString();
    }
}

TEST(UpdateCheck, TakesOnlyASafeDownloadAddress)
{
    // An empty url does not fall back to path.
    const std::pair<QByteArray, QString> cases[] = {
        {"path: Tavelin-2.zip", "https://site.test/releases/Tavelin-2.zip"},
        {"url: /a.zip\npath: b.zip", "https://site.test/a.zip"},
        {"url: https://cdn.test/a.zip", "https://cdn.test/a.zip"},
        {"url: http://127.0.0.1:8/a.zip", "http://127.0.0.1:8/a.zip"},
        {"url:\npath: b.zip", ""},
        {"url: http://cdn.test/a.zip", ""},
        {"url: file:///etc/passwd", ""},
        {"url: wss://cdn.test/a.zip", ""},
    };
    for (const auto& [lines, expected] : cases) {
        // std::get throws unless an update is available, so a refused address must cost the update
        // its link and not its announcement.
        const auto update = std::get<UpdateCheckResult::UpdateAvailable>(check("version: 2\n" + lines));
        EXPECT_EQ(update.downloadURL.value_or(QUrl()).toString(), expected) << lines.toStdString();
    }
}

} // namespace
} // namespace tavelin::test
