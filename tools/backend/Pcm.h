// Audio as the recognisers take it: 16 kHz, mono, 16 bits.
#pragma once

#include <QByteArrayView>
#include <QtEndian>

#include <vector>

namespace tavelin::server {

using Pcm = std::vector<qint16>;

inline constexpr int sampleRate = 16'000;

inline double secondsOf(const Pcm& samples)
{
    // 8,000 samples make 0.5 seconds.
    return static_cast<double>(samples.size()) / sampleRate;
}

inline Pcm pcmFromLittleEndian(QByteArrayView bytes)
{
    // Half a sample at the end is dropped: 5 bytes give 2 samples.
    Pcm samples(static_cast<std::size_t>(bytes.size() / 2));
    // An empty view may hold a null pointer, so nothing is copied from it.
    if (!samples.empty())
        qFromLittleEndian<qint16>(bytes.data(), bytes.size() / 2, samples.data());
    return samples;
}

} // namespace tavelin::server
