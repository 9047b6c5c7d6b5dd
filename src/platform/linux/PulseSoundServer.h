// The sound server of a Linux desktop, through the PulseAudio protocol.
#pragma once

#include "base/Observed.h"
#include "platform/SoundServer.h"
#include "platform/linux/PulseConnection.h"
#include "platform/linux/PulseStreams.h"

#include <map>
#include <memory>

namespace tavelin {

class PulseSoundServer final : public SoundServer {
public:
    explicit PulseSoundServer(Scheduler& scheduler);
    ~PulseSoundServer() override;

    const std::vector<SoundInput>& inputs() const override { return m_inputs(); }
    void whenReady(Task task) override;
    std::expected<Cancellable, SoundError> record(RecordingRequest request) override;
    Cancellable play(Sound sound) override;
    std::optional<OutputVolume> defaultOutputVolume() override;
    /// An output that is away, or whose server is, gets the volume when it comes back.
    void setOutputVolume(const OutputVolume& volume) override;

private:
    void handleConnected(pa_context* context);
    void sendOwedVolumes(pa_context* context);
    void listInputs(pa_context* context);
    void publishInputs(std::vector<SoundInput> inputs);

    Scheduler& m_scheduler;
    Observed<std::vector<SoundInput>> m_inputs;
    bool m_isReady = false;
    std::vector<Task> m_waitingForReady;
    Lifetime m_lifetime;

    // Under the connection's lock.
    QString m_defaultInputID;
    std::vector<SoundInput> m_listing;
    std::map<quint64, std::unique_ptr<PulsePlayback>> m_playbacks;
    quint64 m_playbacksMade = 0;
    std::map<QString, OutputVolume> m_owedVolumes; // By output, until the server has taken them.

    PulseConnection m_connection; // Last, because its thread uses all of the above.
};

} // namespace tavelin
