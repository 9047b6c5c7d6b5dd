// What a client waits for "/health" while thousands of connections trickle their heads or hold streams open, as a
// program that means to hold the backend down would, and connect again whenever they are cut off.
#include "base/EventLoopScheduler.h"
#include "bench/support/Measuring.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"
#include "support/common/TricklingHeads.h"

namespace tavelin::bench {
namespace {

constexpr int held = 4000;
constexpr int runs = 101;

/// The median time of `/health` while connections are held.
double healthWhileHeld(const test::LocalBackend& backend)
{
    EventLoopScheduler scheduler;
    NetworkURLSession network{scheduler, URLSessionConfiguration::standard()};
    std::vector<double> times;
    // Spread over several head deadlines, so that the connections that are cut off and come again are measured too.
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
    return median(times);
}

TEST(ScreeningBench, HealthWhileHeadsTrickle)
{
    test::openAsManyFilesAsAllowed();
    test::LocalBackend backend;
    const test::TricklingHeads heads(static_cast<quint16>(QUrl(backend.address()).port()), held, 1s);
    ASSERT_TRUE(test::waitUntil([&] { return heads.connected() == held; }, 60s));
    const double health = healthWhileHeld(backend);
    EXPECT_GT(heads.reconnections(), held);
    report({.name = "backend: /health while 4,000 heads trickle", .value = health, .target = 50});
}

TEST(ScreeningBench, HealthWhileStreamsAreHeld)
{
    test::openAsManyFilesAsAllowed();
    test::LocalBackend backend;
    const test::TricklingHeads streams(static_cast<quint16>(QUrl(backend.address()).port()), held, 20s,
                                       test::streamOpening(backend.publishableKey()), test::pingFrame);
    ASSERT_TRUE(test::waitUntil([&] { return streams.connected() == held; }, 60s));
    report({.name = "backend: /health while 4,000 keyed streams are held",
            .value = healthWhileHeld(backend),
            .target = 50});
}

TEST(ScreeningBench, HealthWhileStreamsSendEvents)
{
    test::openAsManyFilesAsAllowed();
    test::LocalBackend backend;
    // More than the backend lets in, each of an install of its own, so that those cut off come again at once.
    constexpr int streams = 4100;
    const test::TricklingHeads sending(
        static_cast<quint16>(QUrl(backend.address()).port()), streams, 20s,
        [&](std::size_t index) {
            return test::streamOpening(backend.publishableKey(), "install-" + QString::number(index));
        },
        test::eventFrame);
    ASSERT_TRUE(test::waitUntil([&] { return sending.reconnections() > streams; }, 60s));
    report({.name = "backend: /health while 4,100 reconnecting streams send events",
            .value = healthWhileHeld(backend),
            .target = 100});
}

} // namespace
} // namespace tavelin::bench
