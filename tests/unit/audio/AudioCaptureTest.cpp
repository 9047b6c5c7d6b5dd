/*
 * Exercises audio capture and the choice of a microphone against a fake sound server. The Capture
 * fixture starts recordings, lets the server speak or interrupt them, and looks at the block sizes
 * that arrive. The remaining tests need no recording: they check how the server's inputs are
 * listed and rated, and how those ratings lead to a recommendation.
 */
#include "audio/AudioCapture.h"

#include "support/common/Testing.h"
#include "support/platform/FakeSoundServer.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

// Rate and channel count differ from the default input's 48'000 and 2, so the metadata shows which
// one is in use. The blanks around the manufacturer have to be trimmed in a description.
const SoundInput headset{.id = "headset",
                         .name = "Evolve",
                         .modelID = "Evolve 65",
                         .manufacturer = " GN ",
                         .transportType = "usb",
                         .sampleRate = 44'100,
                         .channelCount = 1};

struct Capture : testing::Test {
    FakeSoundServer server;
    AudioCapture capture{server};
    std::vector<std::size_t> blocks;

    Capture()
    {
        // Placed in front, so that the default input can't be found merely by being the first.
        server.devices.update([](auto& inputs) { inputs.insert(inputs.begin(), headset); });
    }

    std::expected<void, QString> start()
    {
        return capture.start([this](std::span<const float> samples) { blocks.push_back(samples.size()); });
    }
};

TEST_F(Capture, RecordsFromThePreferredInputOrElseTheDefault)
{
    // The id is compared as it stands: " headset" with its blank matches no input and falls back
    // to the default.
    const std::map<std::optional<QString>, QString> choices{
        {std::nullopt, "microphone"}, {"default", "microphone"}, {" headset", "microphone"}, {"headset", "headset"}};
    for (const auto& [preferred, expected] : choices) {
        capture.preferredDeviceID = preferred;
        ASSERT_TRUE(start());
        EXPECT_THAT(server.recordingInputs(), ElementsAre(expected));
        EXPECT_EQ(capture.currentMetadata()->sourceSampleRate, expected == "headset" ? 44'100 : 48'000);
        capture.stop();
    }
    capture.preferredDeviceID = "headset";
    // An input that is present but refuses to open also leads to the default.
    server.refusedInputs = {"headset"};
    ASSERT_TRUE(start());
    EXPECT_THAT(server.recordingInputs(), ElementsAre("microphone"));
}

TEST_F(Capture, DeliversBlocksOnlyBetweenTheFirstStartAndTheStop)
{
    ASSERT_TRUE(start());
    // A start while running succeeds but changes nothing, so the second callback must never be
    // called.
    ASSERT_TRUE(capture.start([](auto) { ADD_FAILURE(); }));
    server.speak(40ms);
    server.speak(std::span<const float>());
    capture.stop();
    server.speak(40ms);
    // 40 ms at 16'000 samples a second are 640 samples, delivered as two blocks of 320. The empty
    // span adds no block, nor does the speech after the stop.
    EXPECT_THAT(blocks, ElementsAre(320, 320));
    EXPECT_FALSE(capture.isRunning());
}

TEST_F(Capture, AStartThatCouldNeverDeliverFails)
{
    server.refusedInputs = {"microphone"};
    EXPECT_EQ(start().error(), "Not supported");
    EXPECT_FALSE(capture.isRunning());
    // The metadata can be read after a failed start as well.
    EXPECT_EQ(capture.currentMetadata(), (AudioCaptureMetadata{48'000, 2, 16'000, 1}));

    server.devices.set({});
    EXPECT_FALSE(start());
}

TEST_F(Capture, TheDefaultInputTakesOverFromALostOneAndItsOwnLossIsReported)
{
    int interruptions = 0;
    capture.onInterrupted = [&](const QString&) { ++interruptions; };
    capture.preferredDeviceID = "headset";
    ASSERT_TRUE(start());
    // Loses the headset. The default input takes over unnoticed, and 20 ms of speech still give
    // one block.
    server.interrupt();
    server.speak(20ms);
    EXPECT_THAT(blocks, ElementsAre(320));
    EXPECT_EQ(interruptions, 0);

    // Now the default itself is lost and nothing is left to fall back on, so the loss is reported
    // once and the capture ends.
    server.interrupt();
    EXPECT_EQ(interruptions, 1);
    EXPECT_FALSE(capture.isRunning());
}

TEST_F(Capture, DescribesTheChosenMicrophone)
{
    // Both texts are trimmed first: the id becomes "default", which describes no particular
    // device, and the blank name counts as none.
    EXPECT_EQ(AudioCapture::microphoneDeviceInfo(server, " default ", " ", std::nullopt),
              MicrophoneDeviceInfo{.id = "default"});
    // The two channels come from the metadata passed in, not from the headset's own count of one.
    EXPECT_EQ(
        AudioCapture::microphoneDeviceInfo(server, "headset\n", "Mine", AudioCaptureMetadata{44'100, 2, 16'000, 1}),
        (MicrophoneDeviceInfo{"headset", "Mine", "Evolve", "GN", "Evolve 65", std::nullopt, "microphone", "unspecified",
                              "usb", 44'100, 2, 16'000, 1}));
}

TEST(InputDevices, AreListedOnceEachBehindTheAutomaticEntry)
{
    FakeSoundServer server;
    // The id "default" is reserved for the automatic entry, so the input using it is dropped, as
    // is the second "b". The others keep the server's order.
    server.devices.set({{"b", "Plain"}, {"default", "Impostor"}, {"a", "USB Audio"}, {"b", "Twin"}});
    const QString advice = "外接输入设备通常比内建麦克风更稳定。";
    EXPECT_THAT(AudioCapture::availableInputDevices(server, "Studio Mic"),
                ElementsAre(AudioInputDevice{"default", "自动检测", "系统默认：Studio Mic"},
                            AudioInputDevice{"b", "Plain", "可用输入设备", 35},
                            AudioInputDevice{"a", "USB Audio", advice, 75, advice}));
    // A default input named like the automatic entry itself would only repeat the title, so a
    // general text is shown.
    EXPECT_EQ(AudioCapture::availableInputDevices(server, "自动检测").front().detail, "系统默认输入设备");
}

TEST(InputDevices, AreRatedByTheFirstKeywordGroupThatMatches)
{
    // Groups are tried from the highest score down: "Blue Bluetooth Mic" gets 90 and not 55, and a
    // Jabra behind a bluez id gets 65. The id, the name and the third field all count.
    const std::vector<std::pair<SoundInput, int>> ratings{
        {{"x", "Blue Snowball"}, 90},
        {{"usb-1", "Mic", "RODE NT"}, 90},
        {{"x", "Blue Bluetooth Mic"}, 90},
        {{"alsa_input.usb-0d8c", "Mic"}, 75},
        {{"bluez_source.00_1B", "Jabra Evolve"}, 65},
        {{"x", "Bluetooth Mic"}, 55},
        {{"bluez_input.00_1B", "WH-1000"}, 55},
        {{"alsa_input.pci-0000_00_1f.3", "Built-in Audio"}, 25},
    };
    FakeSoundServer server;
    for (const auto& [input, score] : ratings) {
        server.devices.set({input});
        EXPECT_EQ(AudioCapture::availableInputDevices(server, "").back().recommendationScore, score) << input.name;
    }
}

TEST(InputDevices, OnlyAClearlyBetterOneIsRecommended)
{
    const auto device = [](const char* name, int score) { return AudioInputDevice{name, name, "", score}; };
    const auto advised = [](const std::vector<AudioInputDevice>& devices, const char* current) {
        const auto advice = AudioCapture::microphoneRecommendation(devices, current);
        return advice ? advice->device.id : "none";
    };
    // A gain of 10, from 65 to 75, is too small for advice, while 25, from 65 to 90, is enough. If
    // the current input isn't listed, 65 will do. Equal scores are settled by name regardless of
    // case, as "B" would otherwise come before "a", and an input already among the best is kept.
    EXPECT_EQ(advised({device("default", 90), device("buds", 55)}, "default"), "none");
    EXPECT_EQ(advised({device("headset", 65), device("usb", 75)}, "headset"), "none");
    EXPECT_EQ(advised({device("headset", 65), device("pro", 90)}, "headset"), "pro");
    EXPECT_EQ(advised({device("headset", 65)}, "unplugged"), "headset");
    EXPECT_EQ(advised({device("B-mic", 90), device("a-mic", 90)}, "default"), "a-mic");
    EXPECT_EQ(advised({device("B-mic", 90), device("a-mic", 90)}, "a-mic"), "none");

    const AudioInputDevice reasoned{"pro", "Pro", "", 90, "更好。"};
    // The device's own reason opens the message, and a general sentence replaces it when there is
    // none. The second sentence depends on whether the automatic entry is in use.
    EXPECT_EQ(AudioCapture::microphoneRecommendation({reasoned}, "default"),
              (MicrophoneRecommendation{reasoned, "检测到更合适的麦克风",
                                        "更好。 如果系统默认输入不是它，可以固定到这个设备。"}));
    EXPECT_EQ(AudioCapture::microphoneRecommendation({device("pro", 90)}, "other")->message,
              "这个输入设备可能更适合长时间听写。 切换后会用于听写、引导测试和历史记录。");
}

} // namespace
} // namespace tavelin::test
