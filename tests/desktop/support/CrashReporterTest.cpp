#include "platform/linux/CrashReporter.h"

#include "base/Format.h"
#include "base/Json.h"
#include "support/common/FakeURLSession.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"

#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelin::test {
namespace {

struct CrashReporterTest : testing::Test {
    QTemporaryDir root;
    Folders folders = Folders::below(root.path());
    ManualScheduler clock;
    FakeURLSession network;
    BuildValues build{.information = {{crashReportingEndpointKey, "https://example.com/crashes"},
                                      {"CFBundleShortVersionString", "1.4.2"},
                                      {"CFBundleVersion", "87"}}};

    CrashReporterTest() { qputenv(crashReportingEndpointKey, ""); }

    std::unique_ptr<CrashReporter> start() const { return CrashReporter::startIfConfigured(build, folders, clock); }
    json::Value report(std::size_t index) { return json::parse(network.exchanges().at(index).request.body).value(); }
};

TEST_F(CrashReporterTest, StartsOnlyWithAnEndpointAndTheEnvironmentWins)
{
    EXPECT_EQ(crashReportingDSN(build), "https://example.com/crashes");
    build.information[crashReportingEndpointKey] = "";
    EXPECT_FALSE(start());
    EXPECT_TRUE(QDir(root.path()).isEmpty());

    qputenv(crashReportingEndpointKey, "https://example.org");
    EXPECT_EQ(crashReportingDSN(build), "https://example.org");
    EXPECT_EQ(releaseName({}), "Tavelin@0.0.0+0");
}

TEST_F(CrashReporterTest, TheNextRunReportsACrashWithItsStackAndLastRequests)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCoreFile{};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        const auto reporter = start();
        const auto session = reporter->watch(network);
        for (int index = 0; index < 60; ++index) {
            session->send({.url = format("https://ada:secret@example.com/{}?code=secret", index)}, nullptr).detach();
            network.exchanges().back().answer(200, "secret");
        }
        raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);

    start()->sendPendingReports(network);
    ASSERT_EQ(network.exchanges().size(), 1U);
    const json::Value crash = report(0);
    EXPECT_EQ(crash.at("release"), "Tavelin@1.4.2+87");
    EXPECT_EQ(crash.at("ending"), "SIGSEGV");
    EXPECT_THAT(crash.at("stack").dump(), testing::HasSubstr("\"desktop_support("));
    EXPECT_EQ(crash.at("breadcrumbs").size(), 50U);
    EXPECT_EQ(crash.at("breadcrumbs").back().at("request"), "GET https://example.com/59");
    EXPECT_THAT(crash.dump(), testing::Not(testing::HasSubstr("secret")));
}

TEST_F(CrashReporterTest, AFinishedRunIsKeptUntilTheEndpointTakesIt)
{
    start().reset();
    const auto reporter = start();
    for (const int status : {503, 200}) {
        reporter->sendPendingReports(network);
        network.exchanges().back().answer(status, {});
    }
    reporter->sendPendingReports(network);
    ASSERT_EQ(network.exchanges().size(), 2U);
    EXPECT_EQ(report(1).at("ending"), "exited");
}

} // namespace
} // namespace tavelin::test
