// The one WAV layout that uploads and archived recordings share: 16-bit mono PCM at 16 kHz.
#pragma once

#include <QByteArray>

#include <span>

namespace tavelin {

constexpr int wavSampleRate = 16'000;

/// Uploads truncate and the archive rounds.
enum class SampleConversion { truncating, rounding };

/// The bare samples, signed and little-endian, as a WAV file holds them and as the streaming recogniser takes them.
QByteArray pcm16Data(std::span<const float> samples, SampleConversion conversion);

QByteArray makeWav(std::span<const float> samples, SampleConversion conversion);
/// The size of what `makeWav` makes of that many samples.
qint64 wavByteCount(qint64 sampleCount);

} // namespace tavelin
