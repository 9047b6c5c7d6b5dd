// How long the main thread is busy at a stretch while the longest recording ends. The clock is the test's, so the
// nine minutes take none.
#include "bench/support/Measuring.h"
#include "support/panel/PanelFixture.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tavelin::test {
namespace {

struct LongRecording : PanelFixture {
    double longestStretch = 0;

    void timed(const std::function<void()>& work)
    {
        longestStretch = std::max(longestStretch, bench::milliseconds([&] { work(), settle(); }));
    }

    /// Not `waitUntil`, which would run the queued work outside the measurement.
    void stepUntil(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(120s);
        while (!condition() && !deadline.hasExpired()) {
            timed([this] { scheduler.advance(1ms); });
            QThread::msleep(1);
        }
        EXPECT_TRUE(condition());
    }

    double measure(bool isStreamed)
    {
        prefer([=](UserPreferences& stored) { stored.realtimeAsrEnabled = isStreamed; });
        signIn();
        beginRecording();
        for (int second = 0; second < 540; ++second)
            speak(1s);
        stepUntil([this] { return !controller->isRecording() && !controller->isFinalizing(); });

        if (isStreamed) {
            timed([this] { finishStream("go forward ten meters"); });
            stepUntil([this] { return llm.pending() != nullptr; });
            timed([this] { llmCall().answer("Go forward ten meters."); });
        } else {
            stepUntil([this] { return urlSession.pending("recognize-and-process") != nullptr; });
            timed([this] {
                request("recognize-and-process")
                    .answer(200, R"({"rawText":"go forward","processedText":"Go forward."})");
            });
        }
        stepUntil([this] { return desktop.pasted.size() == 1 && latestItem().audioLocalPath; });
        return longestStretch;
    }
};

TEST(LongRecordingBench, LongestStretchOfTheMainThread)
{
    for (const bool isStreamed : {true, false}) {
        std::vector<double> stretches(3);
        for (double& stretch : stretches)
            stretch = LongRecording().measure(isStreamed);
        bench::report(
            {.name = QString("Main thread busy as a 540 s recording ends, ") + (isStreamed ? "streamed" : "batch"),
             .value = bench::median(stretches),
             .target = 50});
    }
}

} // namespace
} // namespace tavelin::test
