/*
 * Compares the lines that logRequestTimings() prints to standard output byte for byte, including
 * the placeholders for values that are not given.
 */
#include "model/RequestTimings.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

TEST(RequestTimingsTest, PrintsOneLinePerRequest)
{
    testing::internal::CaptureStdout();
    // The net time is the total less the server's: 1500 - 1200 = 300. The payload is divided by
    // 1024.
    logRequestTimings("asr", 0, 1500, 1536, ServerTimings{1200, 1, 2, 3, 4}, "t-1");
    logRequestTimings("asr+llm", std::nullopt, 80, 0, std::nullopt, std::nullopt);
    // The server claims 90 of 80 ms, so the net time stops at 0. A negative server time is not
    // corrected: 80 + 5 gives 85 in the next call.
    logRequestTimings("llm", std::nullopt, 80, 0, ServerTimings{.totalMs = 90}, std::nullopt);
    logRequestTimings("llm", std::nullopt, 80, 0, ServerTimings{.totalMs = -5}, std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[asr] seg=0 total=1500ms net=300ms payload=1.5KB server.total=1200ms auth=1ms quota=2ms provider=3ms "
              "db=4ms trace=t-1\n"
              "[asr+llm] total=80ms net=80ms payload=0.0KB server.total=0ms auth=0ms quota=0ms provider=0ms "
              "db=0ms trace=-\n"
              "[llm] total=80ms net=0ms payload=0.0KB server.total=90ms auth=0ms quota=0ms provider=0ms "
              "db=0ms trace=-\n"
              "[llm] total=80ms net=85ms payload=0.0KB server.total=-5ms auth=0ms quota=0ms provider=0ms "
              "db=0ms trace=-\n");
}

} // namespace
} // namespace tavelin::test
