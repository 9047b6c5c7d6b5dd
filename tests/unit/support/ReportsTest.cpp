/*
 * Checks the texts the program writes for support: diagnostics, feedback, requests, the referral
 * invite and the personalization preview. The diagnostics tests share a fixture that holds a
 * store, a fake desktop and a manual scheduler, while the others call the text builders directly
 * with literal input. The builders get a fixed time, so dates and orderings can be predicted. Much
 * of the checking looks for fragments that run across line breaks, which also pins down which
 * lines are neighbours, and several tests end by proving that private values are absent.
 */
#include "base/Format.h"
#include "support/Diagnostics.h"
#include "support/FeedbackTexts.h"
#include "support/HomeReferralInvite.h"
#include "support/PersonalizationReport.h"
#include "support/RequestTexts.h"
#include "support/desktop/FakeDesktop.h"
#include "support/model/ScopedLocale.h"
#include "support/model/StoreFixture.h"

namespace tavelin::test {
namespace {

// This is the moment the scheduler starts at, so records stamped with it fall on the same day as
// the report, whose header is expected to read 2025-06-15T12:00:00.000Z.
constexpr Date now = ManualScheduler::start;

// Looks for each part on its own, so the order of the parts is not checked. To pin the order of
// two lines, put both into one part with the line break between them.
void expectParts(const QString& text, const QStringList& parts)
{
    for (const QString& part : parts)
        EXPECT_THAT(text.toStdString(), testing::HasSubstr(part.toStdString()));
}

// Members initialise in the order they are declared, so environment has to stay below the build
// values and the desktop it is constructed from. The locale is forced because the tests compare
// English titles.
struct DiagnosticsTest : testing::Test, StoreFixture {
    ScopedLocale english{L10n::AppLocale::enUS};
    FakeDesktop desktop{scheduler};
    BuildValues build{.publishableKey = "publishable-key"};
    DiagnosticsEnvironment environment{build, scheduler, desktop.services.permissions, desktop.services.selection,
                                       archive};
};

TEST_F(DiagnosticsTest, TheStoredReportCountsTheDataButHoldsNoSecretOrDictation)
{
    const SupabaseSession session = signIn();
    // The fallback and the reverted item together must give two history items but only one issue,
    // and the raw text supplies the word that may not leak.
    store.saveHistory({{.rawText = "my diary", .status = DictationHistoryStatus::fallback, .createdAt = now},
                       {.status = DictationHistoryStatus::reverted, .createdAt = now}});
    // 300 characters in 90 seconds is 300 / 1.5 = 200 per minute, and the minute and a half is
    // shown rounded as 2m.
    usage.record(300, 90);
    desktop.bringToFront("Editor", "editor", "Notes");

    const QString report = currentDiagnosticsSnapshot(store, usage, {}, environment);
    EXPECT_TRUE(report.startsWith(
        "Tavelin Diagnostics\nGenerated: 2025-06-15T12:00:00.000Z\n\n[App]\nVersion: 0.1.0 (debug)\n"));
    expectParts(report,
                {"Active App: Editor · Notes\nSpeech Service: Cloud-only\n\n[Account]\n",
                 "Missing: None\n\n[Shortcuts]\nHands-free: Right Ctrl\n", "Conflicts: None\n", "Available Inputs: \n",
                 "History Items: 2\nHistory Issues: 1\n"});
    EXPECT_TRUE(report.endsWith("Today: 1 sessions, 2m, 200cpm\nLast 30 Days: 1 sessions, 2m, 200cpm\n")) << report;
    // The exact count of line breaks notices a line added or lost in the stretches that no
    // fragment above covers.
    EXPECT_EQ(report.count(u'\n'), 51);
    // The refresh token is dereferenced, so signIn has to supply one. "diary" is only a piece of
    // the dictation, so even a shortened excerpt holding that word would fail.
    for (const QString& secret : {session.accessToken, *session.refreshToken, build.publishableKey, QString("diary")})
        EXPECT_FALSE(report.contains(secret)) << secret;
}

TEST_F(DiagnosticsTest, TheLiveReportShowsWhatIsWrong)
{
    // Both permissions are missing, yet the camera is optional: it gets its own "Optional/Missing"
    // line and stays out of the "Missing:" summary, which the line break at the end of that part
    // proves.
    desktop.permissions.missing = {SystemPermission::inputMonitoring, SystemPermission::camera};
    // A window title equal to the app's name is not printed twice, so the line ends after "Mail".
    // The 29 seconds of usage round down to 0m.
    SupportDiagnosticsSnapshot snapshot{.state = {.activeApp = {.name = "Mail", .windowTitle = "Mail"}},
                                        .availableMicrophones = {{.name = "A"}, {.name = "B"}},
                                        .usageToday = {.seconds = 29}};
    // This one changed preset is enough to make the report stop claiming that there are no
    // conflicts.
    snapshot.globalShortcutChoices.translateSelection.preset = TranslateSelectionShortcutChoice::fnSpace;

    // Takes a finished snapshot rather than the store, so states can be set up here without acting
    // them out.
    const QString report = diagnosticsReport(snapshot, environment);
    expectParts(report,
                {"Active App: Mail\nSpeech Service: " + titleOf(snapshot.state.modelStatus),
                 "Input Monitoring: Missing\n", "Camera: Optional/Missing\n",
                 "Missing: Input Monitoring, " + titleOf(OrvelPermissionKind::hotkey) + "\n",
                 "Available Inputs: A, B\n", "Today: 0 sessions, 0m,"});
    EXPECT_FALSE(report.contains("Conflicts: None"));
}

TEST(FeedbackTest, TheUsersWordsAreTidiedAndCut)
{
    // Missing and blank text both give the placeholder. Otherwise the ends are trimmed and five
    // line breaks in a row shrink to two, while the braces show that the user's text is not read
    // as a format string. The emoji is two code points and four UTF-16 units but one visible
    // character, so the limit of 1200 counts visible characters and a cut cannot part the hand
    // from its skin tone.
    const std::vector<std::pair<std::optional<QString>, QString>> cases{
        {std::nullopt, "（请填写希望 Tavelin 改进的地方）"},
        {" \n\n\n ", "（请填写希望 Tavelin 改进的地方）"},
        {" a {}\n\n\n\n\nb\n", "a {}\n\nb"},
        {QString("👍🏽").repeated(1500), QString("👍🏽").repeated(1200)}};
    for (const auto& [written, kept] : cases) {
        // The report's surrounding line breaks are trimmed too, so exactly one follows it at the
        // end.
        EXPECT_EQ(productFeedbackText(std::nullopt, written, "\nreport\n", now),
                  format("Tavelin 产品反馈\n\n请描述希望如何改进：\n\n[反馈]\n{}\n\n[概览]\n生成时间：{}\n"
                         "附上最近记录：否\n\n[诊断摘要]\nreport\n",
                         kept, mobileAppInterestDateFormatter(now)));
    }
}

TEST(FeedbackTest, AnAttachedRecordDropsBlankLinesItsRecordingsPathAndItsPagesSecrets)
{
    // The blank window title must leave no line behind, so the duration follows the app directly.
    // 2.26 seconds become 2.3, and the address keeps its scheme, host and path but loses the user
    // info, the query and the fragment.
    const DictationHistoryItem record{.rawText = " why? ",
                                      .targetAppName = "Editor",
                                      .targetWindowTitle = " ",
                                      .durationSeconds = 2.26,
                                      .language = "英文",
                                      .selectedTextAction = SelectedTextAction::ask,
                                      .selectedTextActionStatus = "completed",
                                      .targetDocumentURL = "https://ada:pw@meet.example/j/42?pwd=k3y#join",
                                      .audioLocalPath = "/home/ada/take.wav",
                                      .createdAt = now};
    const QString text = productFeedbackText(record, std::nullopt, "report", now);
    expectParts(text,
                {"（请填写最近这次转写需要改进的地方）",
                 "附上最近记录：是\n最近记录类型：上一条问题\n\n[最近记录]\nTavelin 转写反馈\n",
                 "目标 App：Editor\n时长：2.3 秒\n输出语言：英文\n选中文本操作：",
                 "选中文本操作状态：已完成\n文档 URL：https://meet.example/j/42\n录音归档：已保存",
                 "回退原文：否\n插入后回读：未回读 / 0 次\n\n[原文]\nwhy?\n\n[诊断摘要]\n"});
    // "pw" catches the password as well as the query's key, and "take.wav" shows that the
    // recording is only reported as saved, without its path.
    for (const char* secret : {"take.wav", "pw", "k3y", "join"})
        EXPECT_FALSE(text.contains(secret)) << secret;
}

TEST(RequestTextsTest, NameTheAccountOrItsAbsence)
{
    // A blank address, a missing plan and a blank source each have wording of their own, so no
    // label is left without a value.
    expectParts(supportRequestText(" ", std::nullopt, " ", now),
                {"邮箱：未提供\n当前套餐：未登录\n请求来源：应用内\n"});
    // The source is cut from 99 to 80 characters. The line break right after the 80 shows that no
    // 81st gets through.
    expectParts(supportRequestText({}, AccountPlan::pro, QString(99, u'x'), now),
                {"当前套餐：Pro\n请求来源：" + QString(80, u'x') + "\n请求时间：2025年"});
    expectParts(teamRequestText(" a@b.c ", AccountPlan::free, now), {"邮箱：a@b.c\n当前套餐：免费版\n请求时间："});
    // Fourteen pieces mean thirteen line breaks, even with no address and no plan given.
    EXPECT_EQ(mobileAppInterestText({}, {}, now).split(u'\n').size(), 14);
}

TEST(ReferralTest, TheLinkCarriesOnlyARealCode)
{
    // A code made only of spaces counts as none, and the second action then offers to enter one.
    const HomeReferralInvite blank = makeHomeReferralInvite({.inviteCode = "  "}, {});
    EXPECT_FALSE(blank.hasInviteCode);
    EXPECT_EQ(blank.secondaryActionTitle, "填写邀请码");

    const HomeReferralInvite coded = makeHomeReferralInvite({.inviteCode = " A B "}, {});
    // The outer spaces go, but the inner one belongs to the code and is percent-encoded, so " A B
    // " ends up as A%20B.
    EXPECT_TRUE(coded.hasInviteCode);
    expectParts(coded.shareText, {"升级：https://www.example.invalid/pricing?", "=A%20B"});
}

TEST(PersonalizationReportTest, CountsEveryProfileWithAnInstructionAndShowsTheNewestFive)
{
    // "Blank" is the newest profile and has a mode of its own, but its instruction is only
    // whitespace, so it must count nowhere. "Old" and "Zed" share an identifier and therefore make
    // one app but two preferences.
    std::vector<AppToneProfile> profiles{{.appName = "Blank",
                                          .rewriteMode = RewriteMode::professionalEmail,
                                          .instruction = " \n",
                                          .updatedAt = now + 1h},
                                         {.appName = "Old", .bundleIdentifier = "org.same", .instruction = "secret"},
                                         {.appName = "Zed",
                                          .bundleIdentifier = "org.same",
                                          .rewriteMode = RewriteMode::shortReply,
                                          .instruction = "secret",
                                          .updatedAt = now + 1s}};
    // These five share one time, so their names decide: case is ignored and digits compare as
    // numbers, giving 2, 3, 10. Their empty identifiers must not merge them into one app.
    for (const char* name : {"App 10", "app 3", "App 2", "B", "C"})
        profiles.push_back({.appName = name, .bundleIdentifier = "", .instruction = "secret", .updatedAt = now});

    const auto learning = makePersonalizationReportPreview(profiles, true, now);
    QStringList names;
    for (const PersonalizationReportRow& row : learning.rows)
        names.append(row.category.section(" · ", 0, 0));
    // Zed leads by one second. Five rows are the limit, so C and the undated Old drop out here
    // though they still count below.
    EXPECT_EQ(names, (QStringList{"Zed", "App 2", "app 3", "App 10", "B"}));
    // Seven is Old, Zed and the five from the loop. The two modes are Zed's short reply and the
    // default that the others share.
    EXPECT_EQ(learning.detail, "已汇总 7 个有效偏好和 2 种整理模式。");
    EXPECT_EQ(learning.overviewItems.at(1).value, "7 个");
    EXPECT_FALSE(learning.report.contains("secret") || learning.report.contains("org.same"));

    // Pausing changes the state lines but not the counts. Six apps are the shared identifier plus
    // the five told apart by name.
    expectParts(makePersonalizationReportPreview(profiles, false, now).report,
                {"整体个性化：已暂停\n当前状态：已暂停\n覆盖 App：6\n抽象模式：2\n",
                 "[场景]\n全部类别：已暂停使用本地风格偏好\n\n[隐私]"});

    const auto empty = makePersonalizationReportPreview({profiles.front()}, true, now);
    EXPECT_EQ(empty.statusTone, ChipTone::busy);
    EXPECT_EQ(empty.rows.at(0).id, "empty");
}

} // namespace
} // namespace tavelin::test
