// Batch recognition: uploads recorded audio, either segment by segment or in one call that also processes the text.
#pragma once

#include "audio/RecognitionServices.h"
#include "audio/SpeechRecognitionPipeline.h"
#include "model/RecognitionResponses.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavelin {

class AudioUpload;

using MergedRecognitionResult = std::expected<MergedProcessingResponse, RecognitionError>;

class CloudRecognitionPipeline final : public SpeechRecognitionPipeline {
public:
    explicit CloudRecognitionPipeline(RecognitionServices& services);
    ~CloudRecognitionPipeline() override;

    /// Sent with every later upload, across sessions; see `buildRecognitionContext`.
    void setSessionContext(std::optional<QString> context);

    QString displayName() const override { return "云端语音识别"; }
    void start() override;
    /// Each segment is uploaded at once; an empty one is ignored.
    void appendSegment(SharedSamples samples) override;
    /// Succeeds with the segments' non-empty texts; without any, it fails with the latest error.
    void finish(Callback<RecognitionResult> completion) override;
    void cancel() override;
    QStringList partialTranscripts() const override;

    /// Waits for the segments, then has the samples recognised and the whole text processed as the payload, a JSON
    /// document, says. After a failure the session can go on with `appendSegment` and `finish`.
    void finishMerged(SharedSamples samples, QByteArray payload, Callback<MergedRecognitionResult> completion);

private:
    struct MergedFinish {
        SharedSamples samples;
        QByteArray payload;
        Callback<MergedRecognitionResult> completion;
    };

    void abandonWork();
    void endSegment(int index, const std::expected<QString, RecognitionError>& text);
    void completeFinishesIfReady();
    void sendMerged(MergedFinish request);
    template <class Result>
    void complete(Callback<Result> completion, std::type_identity_t<Result> result);

    RecognitionServices& m_services;
    std::optional<QString> m_sessionContext;
    QStringList m_segments; // One slot for each, empty until its text arrives.
    int m_inFlight = 0;
    Callback<RecognitionResult> m_pendingFinish;
    std::optional<MergedFinish> m_pendingMergedFinish;
    std::optional<RecognitionError> m_latestError;
    bool m_cancelled = false;
    std::vector<std::unique_ptr<AudioUpload>> m_uploads;
    Lifetime m_session;
};

} // namespace tavelin
