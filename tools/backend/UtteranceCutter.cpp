/*
 * Cuts a stream of samples into utterances at the pauses. Samples gather until a frame is whole;
 * the frame is then measured against a running noise level and marked as speech or not, and the
 * frames held so far decide whether, and where, to cut. A cut takes the same stretch off the front
 * of both samples and frames, so that frame n always begins at sample n * frameSize.
 */
#include "tools/backend/UtteranceCutter.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace tavelin::server {
namespace {

constexpr std::size_t framesPerSecond = 50;
// A frame lasts 20 ms, so the bounds below come to 15 frames of lead-in, pauses of 30 and 10, and
// lengths of 250 and 500.
constexpr std::size_t frameSize = sampleRate / framesPerSecond;

constexpr std::size_t leadIn = framesPerSecond * 3 / 10;
constexpr std::size_t sentencePause = framesPerSecond * 6 / 10;
/// Once an utterance is long, a breath is pause enough; at the longest, its quietest recent moment has to do.
constexpr std::size_t longUtterance = framesPerSecond * 5;
constexpr std::size_t breathPause = framesPerSecond / 5;
constexpr std::size_t longestUtterance = framesPerSecond * 10;
/// Less than this is a click, in which a recogniser would hear a word.
constexpr std::ptrdiff_t fewestSpeechFrames = 4;

constexpr double faintestSpeech = 40;
constexpr double speechOverNoise = 2.5;

} // namespace

std::vector<Pcm> UtteranceCutter::append(std::span<const qint16> samples)
{
    std::vector<Pcm> utterances;
    for (const qint16 sample : samples) {
        m_samples.push_back(sample);
        if (m_samples.size() % frameSize != 0)
            continue;
        measureLastFrame();
        if (const std::size_t count = framesToCut())
            cut(count, utterances);
    }
    return utterances;
}

std::vector<Pcm> UtteranceCutter::finish()
{
    std::vector<Pcm> utterances;
    cut(m_frames.size(), utterances);
    // The samples of a last frame that never became whole are dropped.
    m_samples.clear();
    return utterances;
}

void UtteranceCutter::measureLastFrame()
{
    double energy = 0;
    for (const double sample : std::span(m_samples).last(frameSize))
        energy += sample * sample;
    const double level = std::sqrt(energy / frameSize);
    // The noise level drops to any quiet frame at once and creeps up otherwise, so speech barely lifts it.
    m_noiseLevel = std::min(level, m_noiseLevel * 1.01 + 0.2);
    // At a noise level of 20, a frame has to be louder than 50 to be speech; at 10, the floor of
    // 40 decides.
    m_frames.push_back({level, level > std::max(faintestSpeech, m_noiseLevel * speechOverNoise)});
}

std::size_t UtteranceCutter::framesToCut() const
{
    const std::size_t count = m_frames.size();
    const auto newestFirst = m_frames | std::views::reverse;
    const auto pause =
        static_cast<std::size_t>(std::ranges::find_if(newestFirst, &Frame::isSpeech) - newestFirst.begin());
    // No speech yet: all but the newest 15 frames go, which leaves the soft start of a first word
    // in place.
    if (pause == count)
        return count > leadIn ? count - leadIn : 0;
    // Half the pause stays behind as lead-in for the next utterance: 100 frames ending in 30 quiet
    // ones are cut at 85.
    if (pause >= (count < longUtterance ? sentencePause : breathPause))
        return count - pause / 2;
    if (count >= longestUtterance) {
        // Looking only past the first 250 frames keeps the piece from being short, and the result
        // from being 0, which would mean no cut.
        const auto quietest = std::ranges::min_element(m_frames | std::views::drop(longUtterance), {}, &Frame::level);
        return static_cast<std::size_t>(quietest - m_frames.begin());
    }
    return 0;
}

void UtteranceCutter::cut(std::size_t frameCount, std::vector<Pcm>& utterances)
{
    const auto framesEnd = m_frames.begin() + static_cast<std::ptrdiff_t>(frameCount);
    const auto samplesEnd = m_samples.begin() + static_cast<std::ptrdiff_t>(frameCount * frameSize);
    // Too little speech is not handed on, but its frames and samples are removed all the same.
    if (std::ranges::count_if(m_frames.begin(), framesEnd, &Frame::isSpeech) >= fewestSpeechFrames)
        utterances.emplace_back(m_samples.begin(), samplesEnd);
    m_frames.erase(m_frames.begin(), framesEnd);
    m_samples.erase(m_samples.begin(), samplesEnd);
}

} // namespace tavelin::server
