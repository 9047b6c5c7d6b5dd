/*
 * Drives capture, playback, ducking and speech against a running sound server, and checks the
 * results from outside with pactl. Tests change the server by loading and unloading modules or by
 * sending signals to its process, then poll until the change has come through. Recorded samples
 * collect in the fixture's buffer, which is emptied whenever keepSamples() is called. The server's
 * volumes and modules are shared state that lives outside the test objects, so tests set the
 * volumes they depend on and plug in again what they unplug.
 */
#include "audio/AudioDuckingController.h"
#include "audio/CueSounds.h"
#include "audio/SpeechSpeaker.h"
#include "desktop/audio/SoundFixture.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/TerminationSignals.h"
#include "support/platform_linux/SoundServerProcess.h"

#include <QEventLoop>

#include <csignal>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

constexpr auto plugMicrophoneIn = "load-module module-remap-source source_name=microphone master=voice.monitor";

struct RealSound : SoundFixture {
    // Goes up on every interruption and is never reset, so waiting for exactly 1 also requires
    // that a single loss is not reported twice by then.
    int interruptions = 0;

    RealSound()
    {
        capture.onInterrupted = [this](const QString&) { ++interruptions; };
    }

    // Looks at everything since the buffer was last emptied, so an earlier loud sound would also
    // satisfy it.
    bool hearsSomethingLoud()
    {
        return waitUntil([&] { return std::ranges::any_of(heard(), [](float sample) { return sample > 0.05F; }); });
    }

    static bool hasNoStreams(const QString& kind)
    {
        // The virtual microphone is itself a stream, but one that belongs to no client.
        return waitUntil([&] { return !pactl("list short " + kind).contains("protocol-native"); });
    }
};

TEST_F(RealSound, ListsRealInputsWithTheirOwnFormatsAndFollowsChanges)
{
    EXPECT_THAT(
        server.inputs(),
        ElementsAre(SoundInput{
            .id = "microphone", .name = "Microphone", .sampleRate = 48'000, .channelCount = 1, .isDefault = true}));

    // pactl prints the index of the module it loaded, which is what the unloading below needs.
    const QString module = pactl("load-module module-null-source source_name=second rate=44100 channels=2");
    ASSERT_TRUE(waitUntil([&] { return server.inputs().size() == 2; }));
    capture.preferredDeviceID = "second";
    ASSERT_TRUE(capture.start(keepSamples()));
    // The source's own format, 44,100 Hz in stereo, stands beside the 16,000 Hz mono that the
    // capture delivers.
    EXPECT_EQ(capture.currentMetadata(), (AudioCaptureMetadata{44'100, 2, 16'000, 1}));

    // The source goes away while it is being recorded.
    pactl("unload-module " + module);
    ASSERT_TRUE(waitUntil([&] { return server.inputs().size() == 1; }));
    EXPECT_TRUE(hearsMore()) << "the remaining microphone takes over";
}

TEST_F(RealSound, LetsGoOfTheMicrophoneHoweverSoonItIsStopped)
{
    // No round waits for samples, so stop() may come before the stream is fully set up.
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(capture.start(keepSamples()));
        capture.stop();
    }
    ASSERT_TRUE(startsHearing());
    capture.stop();
    // Counted after stop(). The wait for the stream to vanish gives late samples time to show up,
    // and a single one would break the equality below.
    const std::size_t count = heard().size();
    EXPECT_TRUE(hasNoStreams("source-outputs"));
    EXPECT_EQ(heard().size(), count);
}

TEST_F(RealSound, AnUnpluggedMicrophoneEndsTheRecordingAndTheNextOneWorks)
{
    ASSERT_TRUE(startsHearing());
    // Unloading by name instead of index removes every instance of the module.
    pactl("unload-module module-remap-source");
    ASSERT_TRUE(waitUntil([&] { return interruptions == 1 && !server.hasInput(); }));
    EXPECT_TRUE(hasNoStreams("source-outputs")) << "it must not go on recording the speakers";
    EXPECT_FALSE(capture.start(keepSamples()));

    pactl(plugMicrophoneIn);
    ASSERT_TRUE(waitUntil([&] { return server.hasInput(); }));
    EXPECT_TRUE(startsHearing());
}

TEST_F(RealSound, NothingOnTheMainThreadWaitsForAFrozenServer)
{
    ASSERT_TRUE(startsHearing());
    const SoundServerProcess process;
    // The stopped process keeps its connections but answers nothing, so each call up to SIGCONT
    // has to return without a reply.
    process.sendSignal(SIGSTOP);
    capture.stop();
    // Success here cannot mean that sound is flowing yet; the samples are awaited only once the
    // server runs again.
    EXPECT_TRUE(capture.start(keepSamples()));
    server.play(cueSound(Cue::start)).detach();
    EXPECT_TRUE(server.hasInput());
    EXPECT_EQ(server.defaultOutputVolume(), std::nullopt) << "a worker gives up at its deadline";

    process.sendSignal(SIGCONT);
    EXPECT_TRUE(hearsMore());
}

TEST_F(RealSound, DuckingMutesTheOutputAndATerminationSignalBringsItBack)
{
    // The channels differ and neither is a whole percentage (23001 of 65536 is about 35.1%), so a
    // restore that rounds or levels the channels would show in the comparison.
    pactl("set-sink-volume speakers 23001 40002");
    const QString before = pactl("get-sink-volume speakers");
    for (const int signal : {SIGTERM, SIGINT}) {
        {
            QEventLoop application;
            const TerminationSignals termination([&] { application.quit(); });
            AudioDuckingController ducking(server);
            ducking.duck(true);
            // One match for each of the two channels. The leading space keeps "40%" or "100%" from
            // counting as zero.
            ASSERT_TRUE(waitUntil([&] { return pactl("get-sink-volume speakers").count(" 0%") == 2; }));
            // Raised before the loop runs. A quit() called at this point would have no effect on
            // the later exec(), so the callback has to come from within the loop.
            raise(signal);
            application.exec();
        }
        // Read once, without waiting: the volume must be back by the time the controller has been
        // destroyed.
        EXPECT_EQ(pactl("get-sink-volume speakers"), before);
    }
}

TEST_F(RealSound, AnOutputThatWentAwayMutedGetsItsVolumeWhenItComesBack)
{
    const QString plugHeadsetIn = "load-module module-null-sink sink_name=headset";
    const auto volumeBecomes = [](const char* volume) {
        return waitUntil([&] { return pactl("get-sink-volume headset").contains(volume); });
    };
    QString module = pactl(plugHeadsetIn);
    pactl("set-default-sink headset");
    pactl("set-sink-volume headset 40%");
    {
        AudioDuckingController ducking(server);
        ducking.duck(true);
        EXPECT_TRUE(volumeBecomes(" 0%"));
        pactl("set-default-sink speakers");
        // Unplugged while still at 0%, so there is no output left to give the volume back to.
        pactl("unload-module " + module);
        ducking.restore();
        ducking.duck(true); // A recording in between, on the other output.
    }
    module = pactl(plugHeadsetIn);
    // The controller is already gone, so the volume has to come back without it.
    EXPECT_TRUE(volumeBecomes(" 40%"));
    pactl("unload-module " + module);
}

TEST_F(RealSound, CuesAndSpeechInBothLanguagesReachTheSpeakers)
{
    // Loudness is judged against a fixed threshold, so a low sink volume left by another test
    // could hide the sound.
    pactl("set-sink-volume speakers 100%");
    // The monitor source carries what the speakers play, so playback ends up in the buffer that
    // heard() reads.
    const auto listening = server.record({"speakers.monitor", AudioCapture::sampleRate, keepSamples()});
    ASSERT_TRUE(hearsMore());
    server.play(cueSound(Cue::start)).detach();
    EXPECT_TRUE(hearsSomethingLoud());
    EXPECT_TRUE(hasNoStreams("sink-inputs"));

    EspeakSynthesizer synthesizer;
    // A voice that knows no Chinese spells each character out as "Chinese letter".
    const auto length = [&](const char* language) {
        return synthesizer.synthesize("今天天气很好", language, {}).value().samples.size();
    };
    // The Chinese voice must need less than two thirds of the other's samples: 190 against 300
    // passes (570 < 600), 200 does not.
    EXPECT_LT(length("zh-CN") * 3, length("en-US") * 2);
    EXPECT_GT(length("xx-unknown"), 0);

    for (const char* sentence : {"Read this aloud. ", "今天天气很好。"}) {
        ASSERT_TRUE(hearsMore());
        // Called only to empty the buffer; the recording goes on with its first handler. Without
        // this, the cue or the previous sentence would pass for speech.
        keepSamples();
        // Held in an optional so that it can be destroyed in the middle of speaking.
        auto speaker = std::make_optional<SpeechSpeaker>(synthesizer, server, eventLoop);
        speaker->speak(QString(sentence).repeated(50));
        EXPECT_TRUE(hearsSomethingLoud());
        speaker.reset();
        EXPECT_TRUE(hasNoStreams("sink-inputs")) << "a minute of speech was cut short";
    }
}

TEST_F(RealSound, ARestartedServerEndsTheRecordingAndTheNextOneWorks)
{
    ASSERT_TRUE(startsHearing());
    // 960,000 samples at 16,000 Hz are 60 seconds of silence, so a playback is still under way
    // when the server dies.
    server.play(Sound{std::vector(960'000, 0.0F), 16'000}).detach();
    const SoundServerProcess process;
    process.sendSignal(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return interruptions == 1 && !server.hasInput(); }));
    EXPECT_FALSE(heard().empty());
    EXPECT_FALSE(capture.start(keepSamples()));
    // There is no server to take this now; it has to be kept until one is back.
    server.setOutputVolume({"speakers", {0.5, 0.25}});

    process.start();
    ASSERT_TRUE(waitUntil([&] { return server.hasInput(); }));
    EXPECT_TRUE(startsHearing());
    EXPECT_TRUE(pactl("get-sink-volume speakers").contains("25%")) << "a volume set in the meantime is not lost";
}

} // namespace
} // namespace tavelin::test
