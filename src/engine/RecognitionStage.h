// Turns a finished recording into text. A stream that fails is followed by an upload, and a merged request that fails
// by recognition alone. Each dictation has pipelines of its own, which nothing that starts later can disturb.
#pragma once

#include "audio/CloudRecognitionPipeline.h"
#include "audio/RecognitionServices.h"
#include "engine/Dictation.h"

#include <list>
#include <memory>

namespace tavelin {

class ResultDelivery;
struct EngineCore;
struct ProcessingSettings;

class RecognitionStage {
public:
    /// The handler gets each transcript that is not empty and still needs processing; all else goes to the delivery.
    RecognitionStage(EngineCore& core, ResultDelivery& delivery, Callback<Dictation, const QString&> handleTranscript);

    /// The pipeline to record into, not yet started; null when the backend cannot be reached.
    std::unique_ptr<SpeechRecognitionPipeline> makeRecognitionPipeline(const Dictation& dictation);
    void finish(Dictation dictation, std::unique_ptr<SpeechRecognitionPipeline> pipeline);

private:
    struct Recognition {
        Dictation dictation;
        std::unique_ptr<SpeechRecognitionPipeline> pipeline;
    };
    using Job = std::list<Recognition>::iterator;

    std::unique_ptr<CloudRecognitionPipeline> makeBatchPipeline(const Dictation& dictation);
    void finishStreamingRecognition(Job job, const RecognitionResult& result);
    void runBatchRecognition(Job job, const RecognitionError& streamError);
    void finishBatchRecognition(Job job, CloudRecognitionPipeline& pipeline);
    void sendMergedRequest(Job job, CloudRecognitionPipeline& pipeline);
    void finishMergedRecognition(Job job, const ProcessingSettings& settings, Date startedAt,
                                 const MergedRecognitionResult& result);
    void recognizeOnly(Job job);
    void handlePipelineFinish(Job job, const RecognitionResult& result);

    /// Each of these three ends the job.
    void conclude(Job job, const QString& text);
    void fail(Job job, const RecognitionError& error);
    Dictation release(Job job);

    EngineCore& m_core;
    ResultDelivery& m_delivery;
    Callback<Dictation, const QString&> m_handleTranscript;
    RecognitionServices m_services;
    /// Destroying a pipeline drops its completion, so none can outlive this stage.
    std::list<Recognition> m_running;
};

} // namespace tavelin
