// Turns a transcript into its result: cleaned on the device, then rewritten or translated in the cloud. When the cloud
// fails, the cleaned text is delivered in its place and the request is kept for a retry.
#pragma once

#include "backend/LLMClient.h"
#include "engine/Dictation.h"

namespace tavelin {

class ResultDelivery;
struct EngineCore;

/// The status line while a dictation is being processed, on whichever road.
inline constexpr auto processingStatus = "正在用当前模式整理文本";

class DictationProcessor {
public:
    DictationProcessor(EngineCore& core, ResultDelivery& delivery);

    void processInCurrentMode(Dictation dictation, const QString& rawText);

private:
    struct Attempt {
        Dictation dictation;
        /// The result without the cloud.
        DictationResult local;
        LLMRequest request;
        Date startedAt;
        bool isRetry = false;
    };

    void passThrough(const Attempt& attempt);
    void send(const Attempt& attempt);
    void handleCloudProcessingResult(const Attempt& attempt, const LLMResult& answer);
    void deliverResponse(const Attempt& attempt, const LLMResponse& response);
    void deliverFallback(const Attempt& attempt, const LLMError& error);
    /// The id of the history item of the result, unless it ended as no speech.
    std::optional<QUuid> deliver(const Attempt& attempt, DictationResult result);
    void retryCloudProcessing(Attempt attempt);

    EngineCore& m_core;
    ResultDelivery& m_delivery;
};

} // namespace tavelin
