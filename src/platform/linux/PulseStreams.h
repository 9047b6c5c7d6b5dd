// Mono streams from a source and to the default sink; the server converts rates and channels. They are made and
// destroyed under the connection's lock, and their callbacks run on its thread.
#pragma once

#include "platform/SoundServer.h"

#include <memory>

struct pa_context;
struct pa_operation;
struct pa_stream;

namespace tavelin {

struct PulseStreamCloser {
    void operator()(pa_stream* stream) const;
};
using PulseStream = std::unique_ptr<pa_stream, PulseStreamCloser>;

class PulseRecording {
public:
    static std::expected<std::unique_ptr<PulseRecording>, SoundError> open(pa_context* context,
                                                                           RecordingRequest request);

private:
    void read();
    void end(const SoundError& error);

    RecordingRequest m_request;
    PulseStream m_stream;
};

class PulsePlayback {
public:
    /// Null when it cannot begin. `onOver` may destroy the playback.
    static std::unique_ptr<PulsePlayback> open(pa_context* context, Sound sound, Callback<> onOver);
    ~PulsePlayback();

private:
    void write(std::size_t wantedBytes);

    std::vector<float> m_samples;
    std::size_t m_written = 0;
    Callback<> m_onOver;
    PulseStream m_stream;
    pa_operation* m_drain = nullptr;
};

} // namespace tavelin
