#include "platform/linux/PulseStreams.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <limits>
#include <string_view>

namespace tavelin {
namespace {

constexpr std::chrono::microseconds recordingFragment = 20ms;
constexpr std::chrono::microseconds playbackBuffer = 100ms;

pa_sample_spec monoFormat(int sampleRate)
{
    return {PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate), 1};
}

/// Left to itself the server buffers two seconds.
pa_buffer_attr buffering(pa_stream* stream, std::chrono::microseconds latency)
{
    constexpr auto serverChoice = std::numeric_limits<std::uint32_t>::max();
    const auto bytes = static_cast<std::uint32_t>(
        pa_usec_to_bytes(static_cast<pa_usec_t>(latency.count()), pa_stream_get_sample_spec(stream)));
    return {
        .maxlength = serverChoice, .tlength = bytes, .prebuf = serverChoice, .minreq = serverChoice, .fragsize = bytes};
}

SoundError soundError(int status)
{
    return {status, pa_strerror(status)};
}

bool isOver(pa_stream* stream)
{
    return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream));
}

void disconnectIfReady(pa_stream* stream, void*)
{
    if (pa_stream_get_state(stream) == PA_STREAM_READY)
        pa_stream_disconnect(stream);
}

} // namespace

void PulseStreamCloser::operator()(pa_stream* stream) const
{
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    // A stream cannot be disconnected before the server has confirmed it, and would then keep the microphone open.
    pa_stream_set_state_callback(stream, disconnectIfReady, nullptr);
    disconnectIfReady(stream, nullptr);
    pa_stream_unref(stream);
}

std::expected<std::unique_ptr<PulseRecording>, SoundError> PulseRecording::open(pa_context* context,
                                                                                RecordingRequest request)
{
    if (!context)
        return std::unexpected(soundError(PA_ERR_CONNECTIONREFUSED));
    const pa_sample_spec format = monoFormat(request.sampleRate);
    auto recording = std::make_unique<PulseRecording>();
    recording->m_stream.reset(pa_stream_new(context, "Dictation", &format, nullptr));
    pa_stream* stream = recording->m_stream.get();
    if (!stream)
        return std::unexpected(soundError(pa_context_errno(context)));
    const pa_buffer_attr buffer = buffering(stream, recordingFragment);
    if (pa_stream_connect_record(stream, request.inputID.toUtf8().constData(), &buffer, PA_STREAM_ADJUST_LATENCY) < 0)
        return std::unexpected(soundError(pa_context_errno(context)));

    recording->m_request = std::move(request);
    pa_stream_set_read_callback(
        stream, [](pa_stream*, std::size_t, void* self) { static_cast<PulseRecording*>(self)->read(); },
        recording.get());
    pa_stream_set_state_callback(
        stream,
        [](pa_stream* changed, void* self) {
            if (isOver(changed))
                static_cast<PulseRecording*>(self)->end(soundError(pa_context_errno(pa_stream_get_context(changed))));
        },
        recording.get());
    // When the last microphone is unplugged, the server moves its streams to the loop-back of an output. What the
    // speakers play must not be taken for dictation.
    pa_stream_set_moved_callback(
        stream,
        [](pa_stream* moved, void* self) {
            const char* device = pa_stream_get_device_name(moved);
            if (device && std::string_view(device).ends_with(".monitor"))
                static_cast<PulseRecording*>(self)->end(soundError(PA_ERR_NOENTITY));
        },
        recording.get());
    return recording;
}

void PulseRecording::read()
{
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_peek(m_stream.get(), &data, &bytes) == 0 && bytes > 0) {
        if (data) // Otherwise it is a hole in the stream.
            m_request.onSamples({static_cast<const float*>(data), bytes / sizeof(float)});
        pa_stream_drop(m_stream.get());
    }
}

void PulseRecording::end(const SoundError& error)
{
    pa_stream_set_read_callback(m_stream.get(), nullptr, nullptr);
    notify(std::exchange(m_request.onEnded, nullptr), error);
}

std::unique_ptr<PulsePlayback> PulsePlayback::open(pa_context* context, Sound sound, Callback<> onOver)
{
    if (!context || sound.samples.empty())
        return nullptr;
    const pa_sample_spec format = monoFormat(sound.sampleRate);
    auto playback = std::make_unique<PulsePlayback>();
    playback->m_stream.reset(pa_stream_new(context, "Playback", &format, nullptr));
    pa_stream* stream = playback->m_stream.get();
    if (!stream)
        return nullptr;
    const pa_buffer_attr buffer = buffering(stream, playbackBuffer);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
        return nullptr;

    playback->m_samples = std::move(sound.samples);
    playback->m_onOver = std::move(onOver);
    pa_stream_set_write_callback(
        stream, [](pa_stream*, std::size_t bytes, void* self) { static_cast<PulsePlayback*>(self)->write(bytes); },
        playback.get());
    pa_stream_set_state_callback(
        stream,
        [](pa_stream* changed, void* self) {
            if (isOver(changed))
                notify(static_cast<PulsePlayback*>(self)->m_onOver);
        },
        playback.get());
    return playback;
}

PulsePlayback::~PulsePlayback()
{
    if (m_drain) {
        pa_operation_cancel(m_drain);
        pa_operation_unref(m_drain);
    }
}

void PulsePlayback::write(std::size_t wantedBytes)
{
    const std::size_t count = std::min(wantedBytes / sizeof(float), m_samples.size() - m_written);
    pa_stream_write(m_stream.get(), m_samples.data() + m_written, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
    m_written += count;
    if (m_written < m_samples.size())
        return;
    pa_stream_set_write_callback(m_stream.get(), nullptr, nullptr);
    m_drain = pa_stream_drain(
        m_stream.get(), [](pa_stream*, int, void* self) { notify(static_cast<PulsePlayback*>(self)->m_onOver); }, this);
}

} // namespace tavelin
