/*
 * Covers what the program does to the sound output: lowering the volume, speaking text and playing
 * short cues. A fake sound server records volumes and played sounds, and a fake synthesizer
 * records the utterances. Volume changes and speech arrive later than the call, so the tests wait
 * for them before they check.
 */
#include "audio/AudioDuckingController.h"
#include "audio/CueSounds.h"
#include "audio/SpeechSpeaker.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"
#include "support/platform/FakeSoundServer.h"
#include "support/platform/FakeSpeechSynthesizer.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

TEST(Ducking, RestoresEachChannelOfTheOutputThatItLowered)
{
    FakeSoundServer server;
    server.setDefaultOutput(OutputVolume{"speakers", {0.35, 1.4}});
    AudioDuckingController ducking(server);
    ducking.duck(true);
    // The second call must not record the lowered volumes as the ones to restore.
    ducking.duck(true);
    ASSERT_TRUE(waitUntil([&] { return server.volumeOf("speakers") == std::vector{0.0, 0.0}; }));

    server.setDefaultOutput(OutputVolume{"headphones", {0.8}});
    ducking.restore();
    // Restoring goes to the output that was lowered, though the default has changed since. The
    // channel that stood at 1.4 comes back as 1.0, the highest value restored.
    ASSERT_TRUE(waitUntil([&] { return server.volumeOf("speakers") == std::vector{0.35, 1.0}; }));
    EXPECT_THAT(server.volumeOf("headphones"), ElementsAre(0.8));
}

TEST(Ducking, TouchesNothingWhenItIsOffOrThereIsNoOutput)
{
    // Ducking and restoring would show, by bringing this volume down to 1.
    FakeSoundServer server;
    server.setDefaultOutput(OutputVolume{"speakers", {1.4}});
    AudioDuckingController(server).duck(false);
    server.setDefaultOutput(std::nullopt);
    AudioDuckingController(server).duck(true);
    EXPECT_THAT(server.volumeOf("speakers"), ElementsAre(1.4));
}

TEST(SpeechSpeaker, ChoosesTheLanguageByCountingCharacters)
{
    // Chinese needs a strict majority over Latin letters: two against two gives English.
    // Punctuation does not count, and neither kana nor the rare ideograph outside the basic plane
    // does, so those texts have no language.
    const std::map<QString, std::optional<QString>> languages{{"你好 world", "en-US"}, {"你好世界 OK", "zh-CN"},
                                                              {"你好ok", "en-US"},     {"你，。", "zh-CN"},
                                                              {"こんにちは", {}},      {"𠀀", {}}};
    for (const auto& [text, language] : languages)
        EXPECT_EQ(detectSpeechLanguage(text), language) << text;
}

TEST(SpeechSpeaker, ANewTextInterruptsTheOldOneButABlankTextDoesNot)
{
    ManualScheduler scheduler;
    FakeSoundServer server;
    FakeSpeechSynthesizer synthesizer;
    SpeechSpeaker speaker(synthesizer, server, scheduler);

    speaker.speak("superseded before it is heard");
    speaker.speak(" 你好\n");
    // The first sound played must already belong to the second text, which is trimmed before it is
    // spoken.
    ASSERT_TRUE(waitUntil([&] { return !server.played.empty(); }));
    EXPECT_EQ(server.played[0].sound.samples.size(), 2);
    EXPECT_EQ(synthesizer.utterances().back(), (FakeSpeechSynthesizer::Utterance{"你好", "zh-CN"}));

    speaker.speak(" \n");
    EXPECT_FALSE(server.played[0].stopped);
    speaker.speak("next");
    EXPECT_TRUE(server.played[0].stopped);
}

TEST(CueSounds, AreBriefAudibleAndFreeOfClicks)
{
    for (const Cue cue : {Cue::start, Cue::stop, Cue::done}) {
        const Sound sound = cueSound(cue);
        EXPECT_LT(std::ssize(sound.samples), sound.sampleRate / 2);
        EXPECT_NEAR(std::ranges::max(sound.samples), 0.3, 0.2);
        // A waveform that starts or ends away from zero would jump, which is heard as a click.
        EXPECT_NEAR(sound.samples.front(), 0, 0.001);
        EXPECT_NEAR(sound.samples.back(), 0, 0.001);
    }
}

} // namespace
} // namespace tavelin::test
