// Records the microphone as mono samples at 16 kHz. Main thread only, but for the sample handler.
#pragma once

#include "model/AudioInputDevice.h"
#include "model/DictationMetadata.h"
#include "platform/SoundServer.h"

#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace tavelin {

class AudioCapture {
public:
    using SampleHandler = Callback<std::span<const float>>;

    static constexpr int sampleRate = 16'000;

    explicit AudioCapture(SoundServer& server, std::optional<QString> deviceID = std::nullopt);

    /// The handler runs on the capture thread, with about 20 ms of sound at a time and never with none. The error is a
    /// description of why nothing can be recorded. Does nothing while running.
    std::expected<void, QString> start(SampleHandler onSamples);
    /// Once this or the destructor returns, the handler is not running and will not run again.
    void stop();

    bool isRunning() const { return m_recording.has_value(); }
    /// The formats of the latest start that found an input, even if it then failed.
    const std::optional<AudioCaptureMetadata>& currentMetadata() const { return m_metadata; }

    /// The input for the next start. Nothing, "default", or one that is gone, means the system's default.
    std::optional<QString> preferredDeviceID;
    /// The capture has stopped by itself, for the reason given, and no other input could take over.
    Callback<QString> onInterrupted;

    /// The automatic entry, then every input in the system's order.
    static std::vector<AudioInputDevice> availableInputDevices(const SoundServer& server, const QString& selectedName);
    /// Advice to switch, when one of the devices is clearly better than the current one.
    static std::optional<MicrophoneRecommendation>
    microphoneRecommendation(const std::vector<AudioInputDevice>& devices, const QString& currentID);
    /// Describes the microphone of a recording for the history.
    static MicrophoneDeviceInfo microphoneDeviceInfo(const SoundServer& server,
                                                     const std::optional<QString>& selectedID,
                                                     const std::optional<QString>& selectedName,
                                                     const std::optional<AudioCaptureMetadata>& capture);

private:
    /// Null for the automatic choice, and when no input has exactly that id.
    static const SoundInput* findInput(const SoundServer& server, const std::optional<QString>& id);

    std::expected<void, SoundError> open(const SoundInput& input);
    std::expected<void, QString> openDefaultInput();
    void handleEnd(const QString& inputID, const SoundError& error);

    SoundServer& m_server;
    SampleHandler m_onSamples;
    std::optional<AudioCaptureMetadata> m_metadata;
    std::optional<Cancellable> m_recording;
};

} // namespace tavelin
