// Streaming recognition: the audio goes out over a WebSocket while the user speaks.
#pragma once

#include "audio/RealtimeProtocol.h"
#include "audio/RecognitionServices.h"
#include "audio/SpeechRecognitionPipeline.h"

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace tavelin {

class RealtimeRecognitionPipeline final : public SpeechRecognitionPipeline {
public:
    explicit RealtimeRecognitionPipeline(RecognitionServices& services);

    QString displayName() const override { return "云端流式识别"; }
    void start() override;
    /// Does nothing: the audio comes through `appendSamples`.
    void appendSegment(SharedSamples) override {}
    /// Succeeds with the one joined transcript, or with an empty list when nothing was said.
    void finish(Callback<RecognitionResult> completion) override;
    void cancel() override;
    QStringList partialTranscripts() const override;

    /// Mono samples at 16 kHz. Unlike everything else here it may be called from any thread; whatever was appended
    /// before `finish` is sent ahead of the closing frame.
    void appendSamples(std::span<const float> samples);

    Callback<QString> onPartialTranscript;

private:
    /// Everything that a `start` forgets.
    struct Session {
        std::unique_ptr<WebSocket> socket;
        QByteArray unsentPcm;
        QString completedText; ///< The finished utterances, joined.
        QString hypothesis; ///< The running guess at the utterance after them.
        bool finished = false;
        bool cancelled = false;
        std::optional<RecognitionError> failure;
        Callback<RecognitionResult> pendingFinish;
        Cancellable handshakeTimer;
        Cancellable finishTimer;
    };

    enum class Flush { wholeFrames, everything };

    void collectInbox();
    void flushAudio(Flush flush);
    void send(QByteArray frame);
    void handleServerEvent(const realtime::ServerEvent& event);
    void handleConnectionEnd(const TransportError& error);
    void finishTimedOut();
    void completePendingFinish(RecognitionResult result);
    void failSession(const QString& reason, const RecognitionError& error);
    void disconnect(WebSocketCloseCode code);
    void post(Task task);

    RecognitionServices& m_services;
    Session m_session;
    Lifetime m_sessionLifetime;

    std::mutex m_inboxMutex;
    std::vector<float> m_inbox; // Samples on their way from the capture thread.
    Lifetime m_lifetime; // Never revoked, so that the capture thread may read it.
};

} // namespace tavelin
