/*
 * Converts float samples to 16-bit integers and puts a 44-byte RIFF header before them.
 */
#include "model/Wav.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace tavelin {
namespace {

constexpr quint16 bytesPerSample = 2;

QByteArray header(quint32 dataSize)
{
    // The RIFF size leaves out its own tag and size field: 4 bytes of "WAVE", 24 of format chunk
    // and 8 of data chunk header make 36.
    constexpr quint32 headerAfterRiffSize = 36;
    constexpr quint32 formatSize = 16;
    constexpr quint16 pcm = 1;
    constexpr quint16 channels = 1;
    constexpr quint32 rate = wavSampleRate;
    constexpr quint16 bitsPerSample = 8 * bytesPerSample;

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise.
    stream.setByteOrder(QDataStream::LittleEndian);
    const auto tag = [&](const char* name) -> QDataStream& {
        stream.writeRawData(name, 4);
        return stream;
    };
    tag("RIFF") << headerAfterRiffSize + dataSize;
    tag("WAVE");
    // The C++ type of each value sets its width in the file, so changing a constant's type would
    // shift all that follows.
    tag("fmt ") << formatSize << pcm << channels << rate << rate * bytesPerSample << bytesPerSample << bitsPerSample;
    tag("data") << dataSize;
    return bytes;
}

qint16 converted(float sample, SampleConversion conversion)
{
    constexpr qint16 fullScale = 32'767;
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (std::isnan(sample))
        return fullScale;
    // 0.5 scales to 16383.5, which truncates to 16383 and rounds to 16384. -1 gives -32767, so
    // -32768 does not occur.
    const float scaled = std::clamp(sample, -1.0F, 1.0F) * fullScale;
    return static_cast<qint16>(conversion == SampleConversion::rounding ? std::round(scaled) : scaled);
}

} // namespace

QByteArray pcm16Data(std::span<const float> samples, SampleConversion conversion)
{
    QByteArray data(std::ssize(samples) * bytesPerSample, Qt::Uninitialized);
    char* next = data.data();
    for (const float sample : samples) {
        qToLittleEndian(converted(sample, conversion), next);
        next += bytesPerSample;
    }
    return data;
}

QByteArray makeWav(std::span<const float> samples, SampleConversion conversion)
{
    const QByteArray data = pcm16Data(samples, conversion);
    return header(static_cast<quint32>(data.size())) + data;
}

qint64 wavByteCount(qint64 sampleCount)
{
    // Measured once from a real header; 16,000 samples give 44 + 32,000 bytes.
    static const qint64 headerSize = header(0).size();
    return headerSize + sampleCount * bytesPerSample;
}

} // namespace tavelin
