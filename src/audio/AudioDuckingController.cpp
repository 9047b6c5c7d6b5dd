/*
 * Mutes the default output and later puts its volume back, both as tasks on one serial queue, so
 * they run in the order of the calls. The remembered volume doubles as the ducked state.
 */
#include "audio/AudioDuckingController.h"

#include <algorithm>

namespace tavelin {

AudioDuckingController::AudioDuckingController(SoundServer& server)
    : m_server(server)
{
}

AudioDuckingController::~AudioDuckingController()
{
    restore(); // The queue finishes its tasks before it goes.
}

void AudioDuckingController::duck(bool enabled)
{
    if (!enabled)
        return;
    m_queue.post([this] {
        if (m_originalOutputVolume)
            return;
        m_originalOutputVolume = m_server.defaultOutputVolume();
        // If no volume could be read, nothing is remembered and `restore` has nothing to do.
        if (std::optional<OutputVolume> silence = m_originalOutputVolume) {
            std::ranges::fill(silence->channels, 0.0);
            m_server.setOutputVolume(*silence);
        }
    });
}

void AudioDuckingController::restore()
{
    m_queue.post([this] {
        // Emptied by the exchange, so a second `restore`, such as the destructor's, changes
        // nothing.
        if (std::optional<OutputVolume> original = std::exchange(m_originalOutputVolume, std::nullopt)) {
            for (double& channel : original->channels)
                channel = std::clamp(channel, 0.0, 1.0);
            m_server.setOutputVolume(*original);
        }
    });
}

} // namespace tavelin
