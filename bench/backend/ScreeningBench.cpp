// What a client waits for "/health" while thousands of connections trickle their heads, as a program that means to
// hold the backend down would, and connect again whenever they are cut off.
#include "base/EventLoopScheduler.h"
#include "bench/support/Measuring.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"
#include "support/common/TricklingHeads.h"

namespace tavelin::bench {
namespace {

constexpr int heldHeads = 4000;
constexpr int runs = 101;

TEST(ScreeningBench, HealthWhileHeadsTrickle)
{
    test::openAsManyFilesAsAllowed();
    test::LocalBackend backend;
    const test::TricklingHeads heads(static_cast<quint16>(QUrl(backend.address()).port()), heldHeads, 1s);
    ASSERT_TRUE(test::waitUntil([&] { return heads.connected() == heldHeads; }, 60s));

    EventLoopScheduler scheduler;
    NetworkURLSession network{scheduler, URLSessionConfiguration::standard()};
    std::vector<double> times;
    // Spread over several head deadlines, so that the heads that are cut off and come again are measured too.
    for (int run = 0; run < runs; ++run) {
        std::optional<HttpResult> answer;
        times.push_back(milliseconds([&] {
            const Cancellable request = network.send({"GET", QUrl(backend.address() + "/health")},
                                                     [&](const HttpResult& result) { answer = result; });
            EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        }));
        EXPECT_EQ(answer.value().value_or(HttpResponse()).status, 200);
        EXPECT_TRUE(test::waitUntil(
            [start = std::chrono::steady_clock::now()] { return std::chrono::steady_clock::now() - start >= 100ms; }));
    }
    EXPECT_GT(heads.reconnections(), heldHeads);
    report({.name = "backend: /health while 4,000 heads trickle", .value = median(times), .target = 50});
}

} // namespace
} // namespace tavelin::bench
