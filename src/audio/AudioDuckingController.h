// Silences the output for the length of a recording. Its calls return at once, and its failures are silent.
#pragma once

#include "base/SerialQueue.h"
#include "platform/SoundServer.h"

#include <optional>

namespace tavelin {

class AudioDuckingController {
public:
    explicit AudioDuckingController(SoundServer& server);
    /// Restores the volume and waits for that, so that quitting in a recording does not leave the machine mute.
    ~AudioDuckingController();

    /// While ducked, the volume remembered first stays.
    void duck(bool enabled);
    /// Puts the volume back on the output that was lowered, even if another has become the default since.
    void restore();

private:
    SoundServer& m_server;
    std::optional<OutputVolume> m_originalOutputVolume; // Touched only on the queue.
    SerialQueue m_queue{"com.orvel.audio-ducking"};
};

} // namespace tavelin
