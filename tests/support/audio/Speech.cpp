/*
 * Converts raw 16-bit little-endian samples to floats, and plays such a file into the virtual
 * microphone with paplay.
 */
#include "support/audio/Speech.h"

#include "base/Files.h"
#include "support/common/Programs.h"

#include <QFileInfo>
#include <QtEndian>

namespace tavelin::test {

std::vector<float> samplesOfPcm(const QByteArray& pcm)
{
    std::vector<float> samples;
    // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5, while 32767 stays just below 1. An
    // odd last byte is dropped.
    for (qsizetype offset = 0; offset + 1 < pcm.size(); offset += 2)
        samples.push_back(qFromLittleEndian<qint16>(pcm.constData() + offset) / 32'768.0F);
    return samples;
}

std::vector<float> spokenSamples(std::size_t count)
{
    const std::vector<float> once = samplesOfPcm(readFile(spokenFile).value());
    std::vector<float> samples;
    while (samples.size() < count)
        samples.insert(samples.end(), once.begin(), once.end());
    samples.resize(count);
    return samples;
}

void speakIntoMicrophone(const QString& rawFile)
{
    constexpr double bytesPerSecond = 16'000 * 2;
    // Playing takes as long as the speech itself: 64000 bytes last 2 s, so the limit is 62 s.
    const Seconds spoken{static_cast<double>(QFileInfo(rawFile).size()) / bytesPerSecond};
    runProgram("paplay", {"--device=voice", "--raw", "--format=s16le", "--rate=16000", "--channels=1", rawFile}, {},
               spoken + 60s);
}

} // namespace tavelin::test
