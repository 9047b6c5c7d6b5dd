// The system's sound service: microphones, playback and the output volume.
#pragma once

#include "base/Scheduler.h"

#include <QString>

#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace tavelin {

/// A microphone or another real input; never a loop-back of an output.
struct SoundInput {
    QString id; ///< Stays the same across restarts, so it can be stored.
    QString name;
    /// Each of the following four is empty when the system does not know it.
    QString modelID;
    QString modelUID;
    QString manufacturer;
    QString transportType;
    /// The device's own format.
    int sampleRate = 0;
    int channelCount = 0;
    bool isDefault = false;

    bool operator==(const SoundInput&) const = default;
};

/// Mono samples within -1...1.
struct Sound {
    std::vector<float> samples;
    int sampleRate = 0;

    bool operator==(const Sound&) const = default;
};

struct OutputVolume {
    QString outputID;
    std::vector<double> channels; ///< 0 is silence and 1 the full, unamplified volume.

    bool operator==(const OutputVolume&) const = default;
};

struct SoundError {
    int status = 0; ///< The sound service's own code.
    QString description;
};

struct RecordingRequest {
    QString inputID;
    int sampleRate = 0;
    /// Called on the capture thread with mono samples at that rate, about 20 ms at a time.
    Callback<std::span<const float>> onSamples;
    /// Queued on the main thread, at most once, when the recording ends by itself: the input or the service is gone,
    /// or the service refused it after all.
    Callback<SoundError> onEnded;
};

/// Main thread only, and nothing waits for the service, except where a function says otherwise. The handles it gives
/// out must not outlive it.
class SoundServer {
public:
    virtual ~SoundServer() = default;

    /// The inputs as last reported, in the system's order; none while the service cannot be reached. A binding that
    /// reads them follows them.
    virtual const std::vector<SoundInput>& inputs() const = 0;
    bool hasInput() const { return !inputs().empty(); }

    /// Queues the task as soon as `inputs` can be believed: the service has answered once, or was found missing. That
    /// takes a few milliseconds from construction.
    virtual void whenReady(Task task) = 0;

    /// Records until the handle is cancelled; once that returns, neither of the request's callbacks runs any more.
    virtual std::expected<Cancellable, SoundError> record(RecordingRequest request) = 0;

    /// Plays on the default output, to the end or until the handle is cancelled. Silent when there is no output.
    virtual Cancellable play(Sound sound) = 0;

    /// These two are for a worker thread: they wait for the service, with a deadline.
    virtual std::optional<OutputVolume> defaultOutputVolume() = 0;
    virtual void setOutputVolume(const OutputVolume& volume) = 0;
};

} // namespace tavelin
