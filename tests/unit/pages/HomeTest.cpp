/*
 * Checks what the home page reports and where its controls lead. The first tests call the pure
 * functions for readiness, usage figures and quota meters with boundary values. The HomePage tests
 * open the page in a window, answer its quota request by hand, change plan, usage and shortcut
 * through the model, and read the visible texts. Answers and state changes must come after the
 * page is shown where a test is about the page following them.
 */
#include "pages/HomeReadiness.h"
#include "pages/HomeUsage.h"
#include "support/pages/PagesFixture.h"

#include <QScrollArea>
#include <QScrollBar>

namespace tavelin::test {
namespace {

using L10n::AppLocale;
using testing::Contains;
using testing::IsSupersetOf;

// Puts a bar between value and unit, so that an empty unit stays visible: an hour is written as
// "1h 00m|".
QString written(const ValueAndUnit& figure)
{
    return figure.value + "|" + figure.unit;
}

TEST(HomeReadiness, MissingPermissionsComeBeforeTheStateOfTheService)
{
    const auto readiness = [](OrvelPermissionStatus permissions, OrvelModelStatus service) {
        return readinessOf({.modelStatus = std::move(service), .permissionStatus = std::move(permissions)});
    };
    using Permissions = OrvelPermissionStatus;
    // Only a missing microphone on its own has a state of its own. A missing hotkey, or a
    // microphone missing together with another permission, gives the general one, and this holds
    // even though the service is ready.
    EXPECT_EQ(readiness(Permissions::Missing{{OrvelPermissionKind::hotkey}}, OrvelModelStatus::Ready{}),
              HomeReadiness::permissionsMissing);
    EXPECT_EQ(readiness(Permissions::Missing{{OrvelPermissionKind::microphone}}, OrvelModelStatus::Ready{}),
              HomeReadiness::microphoneMissing);
    EXPECT_EQ(readiness(Permissions::Missing{{OrvelPermissionKind::microphone, OrvelPermissionKind::accessibility}},
                        OrvelModelStatus::Ready{}),
              HomeReadiness::permissionsMissing);
    // An empty list of missing permissions counts as complete.
    EXPECT_EQ(readiness(Permissions::Missing{}, OrvelModelStatus::Ready{}), HomeReadiness::ready);
    EXPECT_EQ(readiness(Permissions::Complete{}, OrvelModelStatus::Loading{}), HomeReadiness::loading);
    EXPECT_EQ(readiness(Permissions::Complete{}, OrvelModelStatus::Failed{}), HomeReadiness::engineUnavailable);
}

TEST(HomeUsage, FiguresRoundAndChangeTheirUnit)
{
    const ScopedLocale english(AppLocale::enUS);
    // Values round to the nearest step: 89 seconds are 1.48 minutes and give 1, while 90 are 1.5
    // and give 2. Of 1,250 characters 1.3 k remain; 11,990 round to 12.0 k, and the zero after the
    // point is dropped. From 60 minutes on, the saved time carries its units within the value.
    const std::vector<std::pair<ValueAndUnit, QString>> cases{
        {dictationTimeParts(89), "1|min"},           {dictationTimeParts(90), "2|min"},
        {characterCountParts(999), "999|chars"},     {characterCountParts(1'000), "1|k chars"},
        {characterCountParts(1'250), "1.3|k chars"}, {characterCountParts(11'990), "12|k chars"},
        {minutesSavedParts(59), "59|min"},           {minutesSavedParts(60), "1h 00m|"},
        {minutesSavedParts(125), "2h 05m|"},
    };
    for (const auto& [figure, expected] : cases)
        EXPECT_EQ(written(figure), expected);

    const ScopedLocale chinese(AppLocale::zhHans);
    // Chinese counts in steps of ten thousand, so 9,999 is still written in full and 12,345
    // becomes 1.2.
    EXPECT_EQ(written(characterCountParts(9'999)), "9999|字");
    EXPECT_EQ(written(characterCountParts(12'345)), "1.2|万字");
}

TEST(HomeUsage, MetersStayWithinTheAllowance)
{
    const ScopedLocale english(AppLocale::enUS);
    // Use is held between zero and the quota: 4,000 of 3,600 seconds shows 60 of 60 minutes, and
    // -5 shows 0. A quota of zero gives the fraction 0 and not a division by zero. Without a
    // status or a bucket, dashes replace the numbers.
    const std::vector<std::pair<QuotaMeter, QuotaMeter>> cases{
        {speechMeter(QuotaStatus{.asr = {900, 3'600}}), {"15 / 60 min", 0.25}},
        {speechMeter(QuotaStatus{.asr = {4'000, 3'600}}), {"60 / 60 min", 1}},
        {speechMeter(QuotaStatus{.asr = {-5, 3'600}}), {"0 / 60 min", 0}},
        {speechMeter(QuotaStatus{.asr = {5, 0}}), {"0 / 0 min", 0}},
        {speechMeter(std::nullopt), {"— / — min", 0}},
        {aiMeter(QuotaStatus{.ai = QuotaBucket{2'500, 5'000}}), {"3 / 5 k Credits", 0.5}},
        {aiMeter(QuotaStatus{}), {"— / — k Credits", 0}},
    };
    for (const auto& [meter, expected] : cases) {
        EXPECT_EQ(meter.text, expected.text);
        // The fraction comes from the unrounded numbers: 2,500 of 5,000 reads "3 / 5 k" but fills
        // exactly half.
        EXPECT_EQ(meter.fraction, expected.fraction) << qPrintable(meter.text);
    }
}

struct HomePage : testing::Test, PagesFixture {
    HomePage() { useLanguage(AppLocale::enUS); }
};

TEST_F(HomePage, FetchesTheQuotaAtEachAppearanceAndShowsTheAnswer)
{
    QWidget& window = showPage(PanelPage::home);
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"— / — min", "Resets monthly"}));

    // The answer has no "ai" entry, so the speech meter gets its numbers while the credits keep
    // their dashes.
    request("quota-status").answer(200, R"({"plan": "free", "window_start": "2025-06-01T12:00:00Z",
        "reset_at": "2025-07-01T12:00:00Z", "asr": {"used": 600, "quota": 3600}})");
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"10 / 60 min", "— / — k Credits", "Resets Jul 1, 2025"}));
    // Nothing may be pending here, or the last expectation could be met by the first request and
    // not by the return to the page.
    EXPECT_FALSE(urlSession.pending("quota-status"));

    click(window, "History");
    click(window, "Home");
    EXPECT_TRUE(waitUntil([&] { return urlSession.pending("quota-status"); }));
}

TEST_F(HomePage, FollowsThePlanTheUsageAndTheShortcut)
{
    QWidget& window = showPage(PanelPage::home);
    click(window, "Upgrade Pro");
    EXPECT_EQ(desktop.workspace.opened.at(0).path(), "/pricing");

    // The usage is recorded first, because the model reads it again when a dictation finishes.
    // 1,200 characters in 120 seconds give the 2 minutes and the 600 characters per minute
    // expected below.
    usage.record(1'200, 120);
    finishDictation("Hello");
    signInAs(AccountPlan::pro);
    model.shortcuts.disableShortcut(ShortcutRecordingTarget::askAnything);
    EXPECT_FALSE(findButton(window, "Upgrade Pro"));
    EXPECT_THAT(
        visibleTexts(window),
        IsSupersetOf({"Right Ctrl", "PRO", "2 min", "1.2 k chars", "28 min", "600 cpm",
                      "Select text, press Disabled, then say the edit — no selection means ask a question instead."}));
}

TEST_F(HomePage, FooterLinksOpenTheAboutPaneAndOneOfThemChecksForUpdates)
{
    for (const QString link : {"Version v1.4.0", "About Tavelin", "Check for Updates"}) {
        // Starting from another pane each time proves that the click itself selected the about
        // pane.
        model.selectSettingsPane(SettingsPane::audio);
        click(showPage(PanelPage::home), link);
        EXPECT_EQ(model.selectedPage(), PanelPage::settings);
        EXPECT_EQ(model.selectedSettingsPane(), SettingsPane::about);
        // The link that checks for updates comes last in the list, since its request stays
        // unanswered and would still be pending in a later round.
        EXPECT_EQ(bool(urlSession.pending("latest.yml")), link == "Check for Updates");
    }
    build.information["CFBundleIdentifier"] = "com.orvel.tavelin.dev";
    EXPECT_THAT(buttonNames(showPage(PanelPage::home)), Contains("Version v1.4.0-dev"));
}

TEST_F(HomePage, ScrollsOnlyWhenTheWindowIsTooLow)
{
    // The maximum of a vertical scroll bar is the height that does not fit into the viewport, so 0
    // means there is nothing to scroll.
    const auto hiddenHeight = [&](QSize size) {
        return showPage(PanelPage::home, size).findChild<QScrollArea*>()->verticalScrollBar()->maximum();
    };
    EXPECT_EQ(hiddenHeight({980, 680}), 0);
    EXPECT_GT(hiddenHeight({880, 600}), 0);
}

} // namespace
} // namespace tavelin::test
