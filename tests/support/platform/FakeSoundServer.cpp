/*
 * Runs recordings, playback and output volumes in memory. `record` files each request under a
 * number, `speak` hands samples to those still filed, and cancelling or `interrupt` takes them
 * out. The mutex guards the recordings, the default output and the volumes.
 */
#include "support/platform/FakeSoundServer.h"

#include <cmath>
#include <numbers>

namespace tavelin::test {

void FakeSoundServer::speak(std::span<const float> samples)
{
    // The lock is held while the handlers run, so `onSamples` must not cancel a recording or call
    // back into a method that locks; the mutex is not recursive.
    const std::scoped_lock lock(m_mutex);
    for (const auto& [number, recording] : m_recordings)
        recording.onSamples(samples);
}

void FakeSoundServer::speak(Seconds duration, float amplitude)
{
    std::array<float, 320> block{};
    // The sine repeats every 40 samples, so a block of 320 holds 8 whole periods and consecutive
    // blocks join without a jump.
    for (std::size_t index = 0; index < block.size(); ++index)
        block[index] = amplitude * std::sin(static_cast<float>(index) * std::numbers::pi_v<float> / 20);
    // Rounds to whole blocks: one second gives 50, and 5 ms gives none.
    for (long left = std::lround(duration / 20ms); left > 0; --left)
        speak(block);
}

void FakeSoundServer::interrupt()
{
    std::unique_lock lock(m_mutex);
    // Empties the map under the lock, then calls back without it, so `onEnded` can cancel or start
    // a recording without a deadlock.
    const auto ended = std::exchange(m_recordings, {});
    lock.unlock();
    for (const auto& [number, recording] : ended)
        notify(recording.onEnded, SoundError{12, "Entity killed"});
}

QStringList FakeSoundServer::recordingInputs() const
{
    const std::scoped_lock lock(m_mutex);
    QStringList ids;
    for (const auto& [number, recording] : m_recordings)
        ids.append(recording.inputID);
    return ids;
}

void FakeSoundServer::setDefaultOutput(const std::optional<OutputVolume>& output)
{
    const std::scoped_lock lock(m_mutex);
    m_defaultOutput.reset();
    if (output) {
        m_defaultOutput = output->outputID;
        // Volumes of earlier outputs stay in the map, so `volumeOf` still finds them after a
        // switch.
        m_volumes[output->outputID] = output->channels;
    }
}

std::vector<double> FakeSoundServer::volumeOf(const QString& outputID) const
{
    const std::scoped_lock lock(m_mutex);
    // Throws `std::out_of_range` for an output that was never set.
    return m_volumes.at(outputID);
}

void FakeSoundServer::whenReady(Task task)
{
    m_queue.post(std::move(task));
}

std::expected<Cancellable, SoundError> FakeSoundServer::record(RecordingRequest request)
{
    if (refusedInputs.contains(request.inputID))
        return std::unexpected(SoundError{19, "Not supported"});
    const std::scoped_lock lock(m_mutex);
    // Numbers are not reused, so cancelling a recording that has already ended erases nothing, and
    // never a newer one.
    m_recordings.emplace(++m_recordingsMade, std::move(request));
    return Cancellable([this, number = m_recordingsMade] {
        const std::scoped_lock cancelLock(m_mutex);
        m_recordings.erase(number);
    });
}

Cancellable FakeSoundServer::play(Sound sound)
{
    played.push_back({std::move(sound)});
    return Cancellable([this, index = played.size() - 1] {
        // The index may be past the end if the test has cleared `played`.
        if (index < played.size())
            played[index].stopped = true;
    });
}

std::optional<OutputVolume> FakeSoundServer::defaultOutputVolume()
{
    const std::scoped_lock lock(m_mutex);
    if (!m_defaultOutput)
        return std::nullopt;
    return OutputVolume{*m_defaultOutput, m_volumes.at(*m_defaultOutput)};
}

void FakeSoundServer::setOutputVolume(const OutputVolume& volume)
{
    const std::scoped_lock lock(m_mutex);
    m_volumes.at(volume.outputID) = volume.channels;
}

} // namespace tavelin::test
