// A sound service whose microphones hear what the test says, and whose output is a list.
#pragma once

#include "base/EventLoopQueue.h"
#include "base/Observed.h"
#include "platform/SoundServer.h"

#include <QStringList>

#include <map>
#include <mutex>
#include <set>

namespace tavelin::test {

/// Starts with one input, "microphone" (48 kHz stereo), and one output, "speakers", at half volume.
class FakeSoundServer final : public SoundServer {
public:
    struct Playback {
        Sound sound;
        bool stopped = false;
    };

    Observed<std::vector<SoundInput>> devices{
        {{.id = "microphone", .name = "Microphone", .sampleRate = 48'000, .channelCount = 2, .isDefault = true}}};
    std::set<QString> refusedInputs; ///< Recording from these fails.
    std::vector<Playback> played;

    /// Hands the samples to every running recording, on the calling thread.
    void speak(std::span<const float> samples);
    /// That much of a tone, in blocks of 20 ms.
    void speak(Seconds duration, float amplitude = 0.3F);
    /// Ends every running recording, as an unplugged microphone does.
    void interrupt();
    QStringList recordingInputs() const;
    bool isRecording() const { return !recordingInputs().isEmpty(); }

    /// Makes it the default output; with nothing, there is no default.
    void setDefaultOutput(const std::optional<OutputVolume>& output);
    std::vector<double> volumeOf(const QString& outputID = "speakers") const;

    const std::vector<SoundInput>& inputs() const override { return devices(); }
    void whenReady(Task task) override;
    std::expected<Cancellable, SoundError> record(RecordingRequest request) override;
    Cancellable play(Sound sound) override;
    std::optional<OutputVolume> defaultOutputVolume() override;
    void setOutputVolume(const OutputVolume& volume) override;

private:
    mutable std::mutex m_mutex;
    std::map<int, RecordingRequest> m_recordings;
    int m_recordingsMade = 0;
    std::optional<QString> m_defaultOutput = "speakers";
    std::map<QString, std::vector<double>> m_volumes{{"speakers", {0.5, 0.5}}};
    EventLoopQueue m_queue;
};

} // namespace tavelin::test
