// The part of `AudioCapture` that lists, rates and describes the input devices.
#include "audio/AudioCapture.h"

#include "base/Regex.h"
#include "base/Text.h"
#include "model/UserPreferences.h"

#include <algorithm>

namespace tavelin {
namespace {

constexpr auto automaticName = "自动检测";

// Above the 25 of a built-in microphone, but below the 60 needed to be recommended.
constexpr int unratedScore = 35;
// A selected device that is gone counts this much, so a replacement needs 15 + 25 = 40, which
// every candidate has.
constexpr int missingDeviceScore = 15;
// Admits the groups rated 90, 75 and 65; wireless earphones at 55 are listed but never
// recommended.
constexpr int lowestRecommendedScore = 60;
// From a headset at 65, a device at 90 is worth a switch and one at 75 is not. From a device at 75
// nothing is, as no group reaches 100.
constexpr int gainWorthSwitching = 25;

struct KeywordGroup {
    Regex keywords;
    int score;
    const char* advice;
};

/// The first group with a keyword in the device's name, model or id; null when there is none.
const KeywordGroup* scoreInputDevice(const SoundInput& input)
{
    // The order matters, as the first match wins: a "Rode USB" microphone gets 90, not the 75 of
    // "usb". Keep the scores falling and the keywords in lower case, since the words are lowered
    // before the search. The array is static because callers get a pointer into it.
    static const std::array groups{
        KeywordGroup{Regex("rode|shure|yeti|blue(?!tooth)|samson|hyperx|elgato|focusrite|motu|apogee|audio-technica|"
                           "audiotechnica|atr|scarlett|mv7|sm7|nt-usb|wave"),
                     90, "外接或专业麦克风通常能提供更稳定的人声输入。"},
        KeywordGroup{Regex("usb|studio|external|line in|interface"), 75, "外接输入设备通常比内建麦克风更稳定。"},
        KeywordGroup{Regex("headset|headphone|jabra|poly|anker|logitech"), 65, "耳麦离嘴更近，嘈杂环境下可能更清晰。"},
        KeywordGroup{Regex("airpods|bluetooth|beats"), 55, "无线耳机可用，但稳定性可能受连接状态影响。"},
        KeywordGroup{Regex("built-in|internal|macbook|display audio"), 25, "内建麦克风可用，安静环境下效果更好。"},
    };
    // The id of every Bluetooth device carries the name of the Bluetooth service, which would pass for the brand.
    const QString id = input.id.toLower().replace("bluez", "bluetooth");
    // An id such as "bluez_input.1" has become "bluetooth_input.1" by now, which the look-ahead in
    // `blue(?!tooth)` keeps out of the first group, so by its id the device rates 55 and not 90.
    const QString words = QStringList{input.name, input.modelID, id}.join(' ').toLower();
    const auto found = std::ranges::find_if(groups, [&](const auto& group) { return group.keywords.isFoundIn(words); });
    return found != groups.end() ? &*found : nullptr;
}

AudioInputDevice rated(const SoundInput& input)
{
    if (const KeywordGroup* group = scoreInputDevice(input))
        return {input.id, input.name, group->advice, group->score, group->advice};
    return {input.id, input.name, "可用输入设备", unratedScore};
}

// Equal scores are settled by name, so that the recommendation does not hang on the order in which
// the system lists the devices.
bool isBetter(const AudioInputDevice& a, const AudioInputDevice& b)
{
    if (a.recommendationScore != b.recommendationScore)
        return a.recommendationScore > b.recommendationScore;
    return text::collateIgnoringCase(a.name, b.name) < 0;
}

} // namespace

std::vector<AudioInputDevice> AudioCapture::availableInputDevices(const SoundServer& server,
                                                                  const QString& selectedName)
{
    const QString automaticDetail = selectedName == automaticName ? "系统默认输入设备" : "系统默认：" + selectedName;
    std::vector<AudioInputDevice> devices{{defaultMicrophoneID, automaticName, automaticDetail}};
    for (const SoundInput& input : server.inputs()) {
        // The search includes the automatic entry, so an input that repeats an earlier id, or uses
        // the automatic one, is left out and ids stay unique.
        if (std::ranges::find(devices, input.id, &AudioInputDevice::id) == devices.end())
            devices.push_back(rated(input));
    }
    return devices;
}

std::optional<MicrophoneRecommendation>
AudioCapture::microphoneRecommendation(const std::vector<AudioInputDevice>& devices, const QString& currentID)
{
    // Points into `devices`, and is copied into the result at the end.
    const AudioInputDevice* best = nullptr;
    for (const AudioInputDevice& device : devices) {
        const bool isCandidate =
            device.id != defaultMicrophoneID && device.recommendationScore >= lowestRecommendedScore;
        if (isCandidate && (!best || isBetter(device, *best)))
            best = &device;
    }
    if (!best || best->id == currentID)
        return std::nullopt;

    // With the automatic choice the current score is unknown, so the gain is not checked and any
    // candidate is suggested.
    const bool isAutomatic = currentID == defaultMicrophoneID;
    if (!isAutomatic) {
        const auto current = std::ranges::find(devices, currentID, &AudioInputDevice::id);
        const int currentScore = current != devices.end() ? current->recommendationScore : missingDeviceScore;
        // From an unrated device the bar is 35 + 25 = 60, the same as for being a candidate at
        // all; from earphones at 55 it is 80, which only the first group passes.
        if (best->recommendationScore < currentScore + gainWorthSwitching)
            return std::nullopt;
    }
    const QString reason = best->recommendationReason.value_or("这个输入设备可能更适合长时间听写。");
    const QString effect =
        isAutomatic ? " 如果系统默认输入不是它，可以固定到这个设备。" : " 切换后会用于听写、引导测试和历史记录。";
    return MicrophoneRecommendation{*best, "检测到更合适的麦克风", reason + effect};
}

MicrophoneDeviceInfo AudioCapture::microphoneDeviceInfo(const SoundServer& server,
                                                        const std::optional<QString>& selectedID,
                                                        const std::optional<QString>& selectedName,
                                                        const std::optional<AudioCaptureMetadata>& capture)
{
    MicrophoneDeviceInfo info{.id = text::nonBlank(selectedID), .selectedName = text::nonBlank(selectedName)};
    // The automatic choice finds no input, so the device's own fields stay unset then, even though
    // some default input did the recording.
    if (const SoundInput* input = findInput(server, info.id)) {
        info.localizedName = input->name;
        info.manufacturer = text::nonBlank(input->manufacturer);
        info.modelID = text::nonBlank(input->modelID);
        info.modelUID = text::nonBlank(input->modelUID);
        info.deviceType = "microphone";
        info.position = "unspecified";
        info.transportType = text::nonBlank(input->transportType);
    }
    // Does not depend on the lookup above: the formats are kept even when the device has been
    // unplugged since.
    if (capture) {
        info.sourceSampleRate = capture->sourceSampleRate;
        info.sourceChannelCount = capture->sourceChannelCount;
        info.processedSampleRate = capture->processedSampleRate;
        info.processedChannelCount = capture->processedChannelCount;
    }
    return info;
}

const SoundInput* AudioCapture::findInput(const SoundServer& server, const std::optional<QString>& id)
{
    if (!id || *id == defaultMicrophoneID)
        return nullptr;
    // The result points into the server's own list, so use it at once and do not keep it across a
    // change of devices.
    const std::vector<SoundInput>& inputs = server.inputs();
    const auto found = std::ranges::find(inputs, *id, &SoundInput::id);
    return found != inputs.end() ? &*found : nullptr;
}

} // namespace tavelin
