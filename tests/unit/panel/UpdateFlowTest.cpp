/*
 * Follows an update from the check through download and staging to the restart, along with the
 * failures on the way. The manifest is answered through the fake URL session, and the fake updater
 * records stagings that a test moves on with progress() and finish(). One action button serves the
 * whole flow, so what performUpdateAction() does depends on the current status, and the order of
 * the steps in a test matters. The installed version is 1.4.0 throughout.
 */
#include "panel/UpdateFlow.h"

#include "support/panel/PanelFixture.h"

namespace tavelin::test {
namespace {

using Status = UpdateStatusViewState;
using Issue = UpdateInstallReadinessIssue;

struct UpdateFlowTest : testing::Test, PanelFixture {
    UpdateFlow& updates = model.updates;
    const QUrl download{"https://www.tavelin.test/releases/Tavelin.zip"};
    const QUrl releasePage{"https://www.tavelin.test/releases"};
    const StagedUpdate staged{.appPath = "/staging/Tavelin.app", .version = "1.5.0", .stagingDir = "/staging"};

    const Status& current() const { return updates.updateStatus(); }

    // Tells whether a check was due by looking for a pending manifest request, and answers it so
    // that the check can complete. The default manifest names the installed version, so it reports
    // no update.
    bool checksWhenAsked(const QByteArray& manifest = "version: 1.4.0")
    {
        updates.checkForUpdatesIfDue(scheduler.now());
        auto* check = urlSession.pending("latest.yml");
        if (check)
            check->answer(200, manifest);
        return check != nullptr;
    }

    // Leaves the flow ready to restart: find a version, start its download, then finish the
    // staging.
    void stageUpdate()
    {
        findUpdate("1.5.0");
        updates.performUpdateAction();
        updater.stagings.back().finish(staged);
    }
};

TEST_F(UpdateFlowTest, FindsDownloadsAndRestartsIntoANewerVersion)
{
    findUpdate("1.5.0");
    EXPECT_EQ(current(), Status(Status::Available{"1.4.0", "1.5.0", download, releasePage}));
    EXPECT_EQ(model.statusMessage(), "发现新版本 1.5.0，当前 1.4.0");
    EXPECT_EQ(notificationCenter.delivered.size(), 1);

    updates.performUpdateAction();
    // A second press during the download must not start another one.
    updates.performUpdateAction();
    ASSERT_EQ(updater.stagings.size(), 1);
    updater.stagings[0].progress(0.5);
    EXPECT_EQ(current(), Status(Status::Downloading{"1.5.0", 0.5}));

    updater.stagings[0].finish(staged);
    // Progress that arrives after the end must not turn the status back to downloading.
    updater.stagings[0].progress(1);
    EXPECT_EQ(current(), Status(Status::ReadyToRestart{"1.5.0"}));
    EXPECT_EQ(model.statusMessage(), "更新 1.5.0 已准备好，重启后生效");

    // The restart is asked for twice, by the callback and by the button, but the staged update is
    // applied once.
    notify(controller->onRestartForUpdate);
    updates.performUpdateAction();
    EXPECT_THAT(updater.applied, testing::ElementsAre(staged));
}

TEST_F(UpdateFlowTest, ChecksByItselfOnceADayAndQuietly)
{
    // A marker text: a quiet check that wrote any message would replace it.
    model.statusMessage.set("untouched");
    EXPECT_TRUE(checksWhenAsked());
    EXPECT_EQ(current(), Status(Status::UpToDate{"1.4.0"}));
    EXPECT_EQ(updates.lastUpdateCheckCompletedAt(), scheduler.now());
    EXPECT_EQ(model.statusMessage(), "untouched");

    scheduler.advance(23h);
    EXPECT_FALSE(checksWhenAsked());
    // The wait runs from the last completed check. At 23 hours none is due, and one second past 24
    // hours one is.
    scheduler.advance(1h + 1s);
    EXPECT_TRUE(checksWhenAsked());
    EXPECT_EQ(model.statusMessage(), "untouched");

    // A version found is announced, as by a check that the user asked for.
    scheduler.advance(24h);
    EXPECT_TRUE(checksWhenAsked("version: 1.5.0"));
    settle();
    EXPECT_EQ(model.statusMessage(), "发现新版本 1.5.0，当前 1.4.0");
    EXPECT_EQ(notificationCenter.delivered.size(), 1);

    model.settings.setAutomaticUpdateChecksEnabled(true);
    // No time has been advanced since the last check, so turning the switch on leads to a check
    // without waiting out the day.
    EXPECT_TRUE(checksWhenAsked());
    model.settings.setAutomaticUpdateChecksEnabled(false);
    scheduler.advance(48h);
    EXPECT_FALSE(checksWhenAsked());
}

TEST_F(UpdateFlowTest, EveryFailureGivesItsReasonAndOffersToCheckAgain)
{
    const auto expectFailure = [this](const QString& reason) {
        settle();
        // The link is worked out from the current build values, so it follows the change of webURL
        // in the last step.
        EXPECT_EQ(current(), Status(Status::Failed{"1.4.0", reason, updateReleasePageURL(build)}));
    };
    updates.performUpdateAction();
    request("latest.yml").fail();
    expectFailure("no route to host");
    EXPECT_EQ(model.statusMessage(), "暂时无法检查更新：no route to host");

    // Finding a version again also shows that a failed flow can start over. The steps below rely
    // on this.
    findUpdate("1.5.0");
    updates.installAvailableUpdate();
    const UpdateError mismatch = UpdateError::ChecksumMismatch{};
    updater.stagings.back().finish(std::unexpected(mismatch));
    expectFailure(mismatch.errorDescription());

    stageUpdate();
    updater.applyResult = std::unexpected(UpdateError::ApplyFailed{"disk full"});
    updates.performUpdateAction();
    expectFailure("应用更新失败:disk full");

    findUpdate("1.5.0");
    // These issues end in a failure with guidance, unlike a read-only directory, which sends the
    // user to the download.
    updater.readiness.issues = {Issue::developmentBuild, Issue::codeSigning};
    updates.performUpdateAction();
    expectFailure(UpdateInstallReadiness::guidanceText(updater.readiness.issues));

    build.webURL = BuildValues{}.webURL;
    // After a failure the button checks again, and without a configured address that check fails
    // at once.
    updates.performUpdateAction();
    expectFailure("更新地址未配置");
}

TEST_F(UpdateFlowTest, ACopyThatCannotReplaceItselfOpensTheDownload)
{
    findUpdate("1.5.0");
    updater.readiness.issues = {Issue::readOnlyDirectory};
    updates.performUpdateAction();
    EXPECT_THAT(desktop.workspace.opened, testing::ElementsAre(download));
    EXPECT_TRUE(updater.stagings.empty());
}

TEST_F(UpdateFlowTest, WithoutAUsableDownloadTheButtonShowsTheReleaseNotes)
{
    // Even a copy that could never install has notes to read.
    updater.readiness.issues = {Issue::developmentBuild};
    // One manifest has no address and the other has one that points to a local file. Neither may
    // be offered as a download.
    for (const char* manifest : {"version: 1.5.0", "version: 1.5.0\nurl: file:///bin/sh"}) {
        // Cleared in each round, so the link of the first cannot satisfy the check of the second.
        model.links.externalWebLink.set(std::nullopt);
        updates.checkForUpdates();
        request("latest.yml").answer(200, manifest);
        EXPECT_EQ(current().actionTitle(), "查看更新说明");

        updates.performUpdateAction();
        EXPECT_EQ(model.links.externalWebLink(), ExternalWebLink::releaseNotesLink(releasePage));
        EXPECT_TRUE(updater.stagings.empty() && desktop.workspace.opened.empty());
    }
}

TEST_F(UpdateFlowTest, LaterOffersTheUpdateAgain)
{
    stageUpdate();
    updates.dismissStagedUpdate();
    // The dismissed update must be forgotten, so asking for the restart now applies nothing.
    updates.restartToInstallUpdate();
    EXPECT_TRUE(updater.applied.empty());
    EXPECT_EQ(current(), Status(Status::Available{"1.4.0", "1.5.0", download, releasePage}));
}

} // namespace
} // namespace tavelin::test
