/*
 * Turns 16 kHz mono samples into 20 ms Opus packets with libopus and hands them to
 * assembleOggOpusStream, which wraps them as a file. Each encode call makes a converter of its
 * own, asks it for its lookahead and runs the samples through it in order, because libopus carries
 * state from one packet to the next. The lookahead is used twice: as extra silence at the end and
 * as the pre-skip at the start.
 */
#include "audio/OggOpusEncoder.h"

#include "audio/OggOpusStream.h"
#include "model/Wav.h"

#include <opus.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace tavelin {
namespace {

constexpr int samplesPerPacket = 320;
constexpr int longestPacket = 1'500;

using Converter = std::unique_ptr<OpusEncoder, decltype(&opus_encoder_destroy)>;

Converter makeOpusConverter()
{
    Converter converter(opus_encoder_create(wavSampleRate, 1, OPUS_APPLICATION_AUDIO, nullptr), opus_encoder_destroy);
    const bool isSetUp = converter
        && opus_encoder_ctl(converter.get(), OPUS_SET_BITRATE(OggOpusEncoder::bitRate)) == OPUS_OK
        && opus_encoder_ctl(converter.get(), OPUS_SET_COMPLEXITY(OggOpusEncoder::complexity)) == OPUS_OK;
    if (!isSetUp)
        converter.reset();
    return converter;
}

/// The encoder lags by its lookahead, so that much silence follows the samples to flush their end out of it.
std::optional<std::vector<QByteArray>> encodeOpusPackets(OpusEncoder& converter, std::span<const float> samples,
                                                         int lookahead, const std::stop_token& stop)
{
    std::vector<QByteArray> packets;
    std::array<unsigned char, longestPacket> packet{};
    // Opus wants a full 320 samples each time, so a short frame stays zero-filled at its end. With
    // 1,000 samples and a lookahead of 104, left starts at 1,104 and four packets follow; the last
    // holds 40 samples and 280 zeros.
    for (qsizetype left = std::ssize(samples) + lookahead; left > 0; left -= samplesPerPacket) {
        std::array<float, samplesPerPacket> frame{};
        const std::size_t taken = std::min(samples.size(), frame.size());
        std::ranges::copy(samples.first(taken), frame.begin());
        samples = samples.subspan(taken);

        const int size = opus_encode_float(&converter, frame.data(), samplesPerPacket, packet.data(), longestPacket);
        if (size < 0 || stop.stop_requested())
            return std::nullopt;
        packets.emplace_back(reinterpret_cast<const char*>(packet.data()), size);
    }
    return packets;
}

} // namespace

bool OggOpusEncoder::isAvailable()
{
    // Tried once per process; later calls reuse the answer.
    static const bool available = makeOpusConverter() != nullptr;
    return available;
}

std::optional<QByteArray> OggOpusEncoder::encode(std::span<const float> samples, const std::stop_token& stop)
{
    if (samples.empty())
        return std::nullopt;
    const Converter converter = makeOpusConverter();
    opus_int32 lookahead = 0;
    if (!converter || opus_encoder_ctl(converter.get(), OPUS_GET_LOOKAHEAD(&lookahead)) != OPUS_OK)
        return std::nullopt;
    const auto packets = encodeOpusPackets(*converter, samples, lookahead, stop);
    if (!packets)
        return std::nullopt;
    return assembleOggOpusStream(*packets, qint64{granulesPerSample} * lookahead, std::ssize(samples));
}

} // namespace tavelin
