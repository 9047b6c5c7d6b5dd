/*
 * Runs the self test's report against a made-up build, environment and set of permissions, and
 * compares both its text and its exit status. Each test describes a Situation, and run turns it
 * into the two environment variables and three callbacks that selfTestReport works with. Warnings
 * leave the status at 0, while a failure sets it.
 */
#include "app/SelfTest.h"

#include "platform/BuildValues.h"
#include "support/common/Testing.h"

#include <set>

namespace tavelin::test {
namespace {

using enum OrvelPermissionKind;

struct SelfTest : testing::Test {
    BuildValues build{.backendURL = "https://backend.tavelin.test",
                      .webURL = "https://www.tavelin.test",
                      .publishableKey = "key",
                      .information = {{"CFBundleIdentifier", "com.orvel.tavelin"}},
                      .bundlePath = "/opt/Tavelin.app"};

    struct Situation {
        QString text;
        QString target;
        std::set<OrvelPermissionKind> missing;
        // Without a value the insertion never calls back, which has to be reported just like an
        // answer of false.
        std::optional<bool> insertionAnswer = true;
    };

    SelfTestResult run(const Situation& situation) const
    {
        QProcessEnvironment environment;
        environment.insert("ORVEL_INSERT_TEST_TEXT", situation.text);
        environment.insert("ORVEL_INSERT_TARGET_BUNDLE", situation.target);
        return selfTestReport(environment, build,
                              {.isGranted = [&](OrvelPermissionKind kind) { return !situation.missing.contains(kind); },
                               .activate = [](const QString& target) { return target == "editor"; },
                               .insert =
                                   [&](const QString&, const Callback<bool>& completion) {
                                       // The answer comes before insert returns, so the report can
                                       // be checked as soon as run is back.
                                       if (situation.insertionAnswer)
                                           completion(*situation.insertionAnswer);
                                   }});
    }
};

TEST_F(SelfTest, MissingPermissionsAreOneWarning)
{
    // A text of blanks only counts as no request, hence insert.status=not_requested. The report
    // names the microphone first, although it is listed second here.
    const SelfTestResult result = run({.text = "  ", .missing = {inputMonitoring, microphone}});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.report, R"(== Tavelin App 自检 ==
bundle=/opt/Tavelin.app
bundle.identifier=com.orvel.tavelin
bundle.version=<unknown>
supabase.configured=true
supabase.url=https://backend.tavelin.test
update.manifest.url=https://www.tavelin.test/releases/latest.yml
permission.microphone=missing
permission.accessibility=granted
permission.inputMonitoring=missing
permission.missing=microphone,inputMonitoring
insert.status=not_requested
warning=缺少权限: microphone,inputMonitoring
总结果: 通过(警告 1 项)。
)");
}

TEST_F(SelfTest, TheInsertionProbeSaysWhereItStopped)
{
    const QString failed = "总结果: 失败，退出码 15。\n";
    const QString unconfirmed = "insert.result=failed\nfailure=TextInserter 未确认插入成功\n" + failed;
    // The target is trimmed, since activate accepts exactly "editor". An empty target skips the
    // activation, which would otherwise fail. Without accessibility the probe is blocked although
    // the insertion would have answered true.
    const std::vector<std::tuple<Situation, int, QString>> cases{
        {{"a", " editor "}, 0, "bundle=editor\ninsert.target.activated=true\ninsert.result=passed\n总结果: 通过。\n"},
        {{"a", "gone"}, 15, "insert.target.activated=false\nfailure=无法激活插入目标 gone\n" + failed},
        {{"a", "", {accessibility}},
         15,
         "insert.blocked=missing_accessibility\nwarning=缺少权限: accessibility\n"
         "failure=缺少辅助功能权限，无法可靠执行文本插入诊断\n"
             + failed},
        {{"a", "", {}, false}, 15, unconfirmed},
        {{"a", "", {}, std::nullopt}, 15, unconfirmed},
    };
    for (const auto& [situation, exitStatus, ending] : cases) {
        const SelfTestResult result = run(situation);
        EXPECT_EQ(result.exitStatus, exitStatus);
        EXPECT_TRUE(result.report.endsWith(ending)) << result.report;
    }
}

TEST_F(SelfTest, TheFirstFailureDecidesTheStatus)
{
    // The empty build fails with 10 and the target "gone" would give 15 by itself. Both failures
    // are written to the report, but the earlier one sets the status.
    build = {};
    const SelfTestResult result = run({.text = "a", .target = "gone"});
    EXPECT_EQ(result.exitStatus, 10);
    EXPECT_EQ(result.report.count("failure="), 2);
}

} // namespace
} // namespace tavelin::test
