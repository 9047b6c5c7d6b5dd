// The Ogg container (RFC 3533) around mono Opus packets of 20 ms (RFC 7845).
#pragma once

#include <QByteArray>

#include <span>

namespace tavelin {

/// Ogg Opus counts time at 48 kHz, whatever the rate of the audio, which here is 16 kHz.
inline constexpr int granulesPerSample = 3;

/// The whole file. There must be a packet, and none longer than a page can hold; the pre-skip is in granules.
QByteArray assembleOggOpusStream(std::span<const QByteArray> packets, qint64 preSkip, qint64 sampleCount);

} // namespace tavelin
