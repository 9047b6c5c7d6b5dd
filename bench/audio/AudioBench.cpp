#include "audio/AudioCapture.h"
#include "audio/OggOpusEncoder.h"
#include "base/EventLoopScheduler.h"
#include "base/Files.h"
#include "bench/support/Measuring.h"
#include "model/Wav.h"
#include "platform/linux/PulseSoundServer.h"
#include "support/audio/Speech.h"
#include "support/common/Programs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <future>

namespace tavelin::bench {
namespace {

TEST(Audio, StartToFirstSample)
{
    EventLoopScheduler scheduler;
    PulseSoundServer server(scheduler);
    ASSERT_TRUE(test::waitUntil([&] { return server.hasInput(); }));

    AudioCapture capture(server);
    std::vector<double> times;
    for (int run = 0; run < 15; ++run) {
        std::promise<void> arrival;
        std::once_flag first;
        times.push_back(milliseconds([&] {
            ASSERT_TRUE(capture.start([&](auto) { std::call_once(first, [&] { arrival.set_value(); }); }));
            ASSERT_EQ(arrival.get_future().wait_for(30s), std::future_status::ready);
        }));
        capture.stop();
    }
    report({.name = "microphone: start to first sample", .value = median(times), .target = 60});
}

TEST(Audio, EncodingTheLongestRecording)
{
    constexpr int runs = 3;
    const std::vector<float> speech = test::spokenSamples(540 * AudioCapture::sampleRate);
    const QTemporaryDir folder;
    const QString wav = folder.filePath("speech.wav");
    const QString opus = folder.filePath("speech.opus");
    ASSERT_TRUE(writePrivateFile(wav, makeWav(speech, SampleConversion::rounding)));

    qsizetype bytes = 0;
    const double ours = medianMilliseconds(runs, [&] { bytes = OggOpusEncoder::encode(speech).value().size(); });
    const double floor = medianMilliseconds(runs, [&] {
        test::runProgram("opusenc",
                         {"--quiet", "--bitrate", QString::number(OggOpusEncoder::bitRate / 1'000), "--comp",
                          QString::number(OggOpusEncoder::complexity), wav, opus});
    });
    EXPECT_NEAR(static_cast<double>(bytes) / static_cast<double>(QFileInfo(opus).size()), 1, 0.3);
    report({.name = "Ogg Opus: encode 540 s of speech (floor: opusenc)", .value = ours, .floor = floor, .target = 1.1});
}

} // namespace
} // namespace tavelin::bench
