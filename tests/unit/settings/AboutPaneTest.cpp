/*
 * Drives the about pane from the version line to the restart after an update. Button presses start
 * checks and downloads, the tests answer the resulting requests and stagings by hand, and the
 * texts on the window show which state was reached. The gallery test skips that path and sets each
 * update state on the model directly.
 */
#include "settings/AboutPane.h"

#include "SettingsFixture.h"
#include "base/Format.h"
#include "settings/UpdateSection.h"
#include "support/uikit/Gallery.h"
#include "uikit/Builder.h"

namespace tavelin::test {
namespace {

using Status = UpdateStatusViewState;

struct AboutPaneTest : SettingsFixture {
    AboutPaneTest() { open(SettingsPane::about); }

    // Empty when the pane shows no such line.
    QString lastChecked() { return visibleTexts(window()).filter("Last checked").join(""); }
};
using AboutGallery = AboutPaneTest;

TEST_F(AboutPaneTest, NamesTheVersionAndTheBuild)
{
    BuildValues values{.information = {{"CFBundleIdentifier", releaseBundleIdentifier}}};
    EXPECT_EQ(aboutVersionText(values), "Version 0.0.0 (build -)");

    // The release identifier from above stays in place, so the "-dev" suffix comes from the
    // channel.
    values.information.insert(
        {{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "87"}, {"TavelinBuildChannel", "nightly"}});
    useLanguage(L10n::AppLocale::zhHans);
    EXPECT_EQ(aboutVersionText(values), "版本 1.4.2-dev（build 87）");
}

TEST_F(AboutPaneTest, LeadsFromACheckToTheRestart)
{
    press("Check for Updates");
    EXPECT_TRUE(shows("Checking for updates…") && !shows("Check for Updates"));
    request("latest.yml").answer(500, "");
    EXPECT_TRUE(shows("Update check failed"));
    press("Retry");
    request("latest.yml").answer(200, "version: 1.5.0\npath: Tavelin.zip\nsha512: 00\n");

    // Runs twice, because "Later" must lead back to the offer with nothing applied. An ASSERT in
    // here leaves only the lambda, not the test.
    const auto download = [&] {
        EXPECT_TRUE(shows("Version 1.5.0 available") && shows("You're on 1.4.0"));
        press("Install Update");
        ASSERT_FALSE(updater.stagings.empty());
        const QImage before = picture(window());
        // back() is the staging that the latest press began; the second download adds another one.
        updater.stagings.back().progress(0.5);
        EXPECT_TRUE(shows("Downloading 1.5.0"));
        EXPECT_NE(picture(window()), before) << "the bar has moved";
        updater.stagings.back().finish(StagedUpdate{.version = "1.5.0"});
    };
    download();
    press("Later");
    download();
    press("Restart");
    // Two downloads finished, but only "Restart" applies one.
    EXPECT_EQ(updater.applied.size(), 1);
}

TEST_F(AboutPaneTest, TheLastCheckIsTheCompletedOneElseTheStoredOne)
{
    const auto at = [](int day, int hour) { return Date::fromDateTime(QDateTime({2025, 6, day}, {hour, 5})); };
    // 23:05 and 0:05 are an hour apart but on different calendar days, which is what makes it
    // "Yesterday".
    EXPECT_THAT(lastCheckedText(at(14, 23), at(15, 0)).toStdString(),
                testing::StartsWith("Last checked Yesterday, 11:05"));
    EXPECT_EQ(lastChecked(), "");

    model.settings.updatePreferences([&](UserPreferences& stored) { stored.lastAutomaticUpdateCheckAt = at(2, 9); });
    EXPECT_TRUE(lastChecked().startsWith("Last checked 6/2/25, 9:05")) << qPrintable(lastChecked());

    // 1.4.0 is the running version, so the check ends as up to date, and its time replaces the
    // stored one from 2 June.
    findUpdate("1.4.0");
    EXPECT_TRUE(shows("Up to date") && lastChecked().startsWith("Last checked Today, "));
}

TEST_F(AboutPaneTest, EachFooterLinkPreviewsItsPage)
{
    for (const auto& [text, path] :
         {std::pair{"Release Notes", "/releases"}, {"Terms of Service", "/terms"}, {"Privacy Policy", "/privacy"}}) {
        press(text);
        EXPECT_EQ(model.links.externalWebLink().value_or(ExternalWebLink{}).url.path(), path);
        // Cleared so that a press that opens nothing meets an empty path in the next round, not
        // the previous link.
        model.links.externalWebLink.set(std::nullopt);
    }
}

TEST_F(AboutGallery, UpdateStates)
{
    const Status states[] = {
        Status::Checking{},
        Status::UpToDate{},
        Status::Available{"1.4.0", "1.5.0", QUrl("https://www.tavelin.test/Tavelin.zip")},
        Status::Downloading{"1.5.0", 0.4},
        Status::ReadyToRestart{"1.5.0"},
        Status::Failed{"1.4.0", "The server did not answer in time."},
    };
    // Without a completed or stored check the pane would have no "Last checked" line to picture.
    model.updates.lastUpdateCheckCompletedAt.set(scheduler.now());
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        useLanguage(locale);
        open(SettingsPane::about, smallestSize);
        for (const Status& status : states) {
            model.updates.updateStatus.set(status);
            addToGallery(window(), format("settings-update-{}", status.index()));
        }
    }
}

} // namespace
} // namespace tavelin::test
