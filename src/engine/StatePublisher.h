// Keeps the engine's published state, and tells the engine's owners of it, of the status line and of transcripts.
#pragma once

#include "engine/EngineEnvironment.h"
#include "model/OrvelUIState.h"

#include <QObject>

#include <thread>

namespace tavelin {

class StatePublisher {
public:
    StatePublisher(const EngineEnvironment& environment, const EngineCallbacks& callbacks);

    const OrvelUIState& state() const { return m_state; }
    /// Every publication also carries a fresh sign-in state and permission list. From another thread the mutation is
    /// queued for the main one.
    void updateState(Callback<OrvelUIState&> mutation);

    /// Between these two the recording state stays `Recording`, whatever an earlier dictation still has to report.
    void markRecording();
    void markRecordingEnded(Callback<OrvelUIState&> mutation);
    bool isRecording() const { return m_isRecording; }

    void markProcessing(const QString& transcript, const QString& processedText, RewriteMode mode);
    /// A request about selected or spoken text is under way, and there is no result yet.
    void markAsking(const QString& transcript, const ActiveAppSnapshot& app);
    void markResultDelivered(const QString& transcript, const QString& processedText, bool inserted,
                             const std::optional<QString>& lastError);
    void markResultInserted();
    void markResultReady();
    /// The last error is the message itself, unless there is more to say.
    void markFailed(const QString& message, const std::optional<QString>& lastError = std::nullopt);
    void markTranslationTargetMissing();

    void reportStatus(const QString& status) const;
    void reportTranscript(const QString& text) const;
    /// Reports the state as it is, so that views reload what the store holds.
    void reportState() const;

private:
    const EngineEnvironment& m_environment;
    const EngineCallbacks& m_callbacks;
    const std::thread::id m_mainThread = std::this_thread::get_id();
    OrvelUIState m_state;
    bool m_isRecording = false;
    Lifetime m_lifetime;
    QObject m_bindings;
};

} // namespace tavelin
