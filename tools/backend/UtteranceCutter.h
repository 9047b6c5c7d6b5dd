// Cuts speech into utterances at its pauses. None is long, so the last is recognised soon after the speaker stops.
#pragma once

#include "tools/backend/Pcm.h"

#include <span>

namespace tavelin::server {

class UtteranceCutter {
public:
    /// The utterances that these samples complete. Stretches without any speech are dropped.
    std::vector<Pcm> append(std::span<const qint16> samples);
    std::vector<Pcm> finish();

private:
    struct Frame {
        double level = 0;
        bool isSpeech = false;
    };

    void measureLastFrame();
    std::size_t framesToCut() const;
    void cut(std::size_t frameCount, std::vector<Pcm>& utterances);

    Pcm m_samples;
    std::vector<Frame> m_frames;
    double m_noiseLevel = 0;
};

} // namespace tavelin::server
