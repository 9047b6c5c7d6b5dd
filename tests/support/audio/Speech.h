// Recorded speech, and the means to put it into the private desktop's microphone.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tavelin::test {

/// 16-bit mono samples at 16 kHz, without a header.
inline constexpr auto spokenFile = "/usr/share/pocketsphinx/test/data/goforward.raw";
inline constexpr auto spokenWords = "go forward ten meters";

std::vector<float> samplesOfPcm(const QByteArray& pcm);
/// The recording, repeated or cut to that many samples.
std::vector<float> spokenSamples(std::size_t count);

/// Returns when it has all been said.
void speakIntoMicrophone(const QString& rawFile = spokenFile);

} // namespace tavelin::test
