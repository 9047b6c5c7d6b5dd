/*
 * Keeps one recording open on the sound server. `start` tries the preferred input and then the
 * default one, and `open` does the work for both. When a recording ends by itself, the server's
 * callback enters `handleEnd`, which moves to the default input or reports the interruption. The
 * sample handler stays in a member meanwhile, so that the new recording can be given the same one.
 */
#include "audio/AudioCapture.h"

#include "base/Log.h"

#include <algorithm>

namespace tavelin {
namespace {

constexpr Logger log{"AudioCapture"};

/// The system's default may be a loop-back of an output, which is not listed; any real input is better than that.
const SoundInput* defaultInput(const SoundServer& server)
{
    const std::vector<SoundInput>& inputs = server.inputs();
    if (inputs.empty())
        return nullptr;
    const auto found = std::ranges::find_if(inputs, &SoundInput::isDefault);
    return found != inputs.end() ? &*found : &inputs.front();
}

void logSwitchFailure(const SoundError& error)
{
    log("麦克风设备切换失败: {}", error.status);
}

} // namespace

AudioCapture::AudioCapture(SoundServer& server, std::optional<QString> deviceID)
    : preferredDeviceID(std::move(deviceID))
    , m_server(server)
{
}

std::expected<void, QString> AudioCapture::start(SampleHandler onSamples)
{
    if (isRunning())
        return {};
    m_onSamples = std::move(onSamples);

    const SoundInput* preferred = findInput(m_server, preferredDeviceID);
    // When the preferred input is also the default, it is left to `openDefaultInput`, or a failure
    // would have it opened twice.
    if (preferred && preferred != defaultInput(m_server)) {
        const auto opened = open(*preferred);
        if (opened)
            return {};
        logSwitchFailure(opened.error());
    }
    return openDefaultInput();
}

void AudioCapture::stop()
{
    m_recording.reset();
    m_onSamples = nullptr;
}

std::expected<void, SoundError> AudioCapture::open(const SoundInput& input)
{
    m_metadata = {.sourceSampleRate = static_cast<double>(input.sampleRate),
                  .sourceChannelCount = input.channelCount,
                  .processedSampleRate = sampleRate,
                  .processedChannelCount = 1};
    // The handler is copied into the closure, so the capture thread never reads `m_onSamples`,
    // which `stop` clears.
    auto recording = m_server.record({
        .inputID = input.id,
        .sampleRate = sampleRate,
        .onSamples =
            [handler = m_onSamples](std::span<const float> samples) {
                if (!samples.empty())
                    handler(samples);
            },
        .onEnded = [this, id = input.id](const SoundError& error) { handleEnd(id, error); },
    });
    if (!recording)
        return std::unexpected(recording.error());
    m_recording = std::move(*recording);
    return {};
}

std::expected<void, QString> AudioCapture::openDefaultInput()
{
    const SoundInput* input = defaultInput(m_server);
    const auto opened = input ? open(*input) : std::unexpected(SoundError{.description = "No input device was found."});
    if (opened)
        return {};
    stop();
    return std::unexpected(opened.error().description);
}

void AudioCapture::handleEnd(const QString& inputID, const SoundError& error)
{
    m_recording.reset();
    // An input that has just ended is not opened again: if "a" ends and "a" is still the default,
    // this is an interruption.
    if (const SoundInput* fallback = defaultInput(m_server); fallback && fallback->id != inputID) {
        logSwitchFailure(error);
        if (openDefaultInput())
            return;
    }
    // Must come before `notify`: a listener that starts again would otherwise have its new
    // recording stopped here.
    stop();
    log("录音中断: {}", error.description);
    notify(onInterrupted, error.description);
}

} // namespace tavelin
