// Compresses a recording into an Ogg Opus file in memory. It keeps no state, so any thread may use it.
#pragma once

#include <QByteArray>

#include <optional>
#include <span>
#include <stop_token>

namespace tavelin {

struct OggOpusEncoder {
    static constexpr int bitRate = 96'000;
    /// Of 10. The user waits for the encoding, and at this bit rate more effort does not make speech any clearer.
    static constexpr int complexity = 5;

    static bool isAvailable();

    /// Takes mono samples at 16 kHz. Nothing when there are none, when the encoder fails, or once it is stopped.
    static std::optional<QByteArray> encode(std::span<const float> samples, const std::stop_token& stop = {});
};

} // namespace tavelin
