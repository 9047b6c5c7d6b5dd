/*
 * Runs finished recordings through recognition, keeping each as a job in a list until it ends. A
 * streaming pipeline is asked for its text first and replaced by a batch one if it fails. A batch
 * pipeline tries a merged request, which recognizes and rewrites in one go, when the dictation
 * qualifies, and otherwise or after a failure recognizes alone. Every path ends in release, which
 * removes the job before the dictation goes to the delivery or to the transcript handler.
 * Completions carry the job's iterator, so no step may touch the job once it is released.
 */
#include "engine/RecognitionStage.h"

#include "audio/RealtimeRecognitionPipeline.h"
#include "audio/RecognitionContext.h"
#include "base/Json.h"
#include "base/Text.h"
#include "base/Variant.h"
#include "engine/DictationProcessor.h"
#include "engine/EngineCore.h"
#include "engine/EngineLog.h"
#include "engine/LocalTextProcessing.h"
#include "engine/MergedDictationPayload.h"
#include "engine/ProcessingSettings.h"
#include "engine/ResponseFacts.h"
#include "engine/ResultDelivery.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

// The mode comes from the dictation, not from the settings, so the caller must set it before
// encoding.
QByteArray mergedPayload(const ProcessingSettings& settings, const Dictation& dictation)
{
    return json::encode(MergedDictationPayload{
        .rewriteMode = dictation.mode,
        .languageVariant = settings.preferences.languageVariant,
        .interfaceLanguage = settings.preferences.interfaceLanguage,
        .activeApp = dictation.activeApp,
        .appToneInstruction = settings.toneInstruction(),
        .dictionaryTerms = settings.dictionary,
        .focusedTextContext = dictation.context,
    });
}

} // namespace

RecognitionStage::RecognitionStage(EngineCore& core, ResultDelivery& delivery,
                                   Callback<Dictation, const QString&> handleTranscript)
    : m_core(core)
    , m_delivery(delivery)
    , m_handleTranscript(std::move(handleTranscript))
    , m_services{core.store, core.build, core.scheduler, core.urlSession, core.webSockets}
{
}

std::unique_ptr<SpeechRecognitionPipeline> RecognitionStage::makeRecognitionPipeline(const Dictation& dictation)
{
    if (!m_core.cloud.isRecognitionAvailable())
        return nullptr;
    // The preference is read anew for each recording, so switching it affects the next recording
    // and not a running one.
    if (m_core.store.preferences().realtimeAsrEnabled)
        return std::make_unique<RealtimeRecognitionPipeline>(m_services);
    return makeBatchPipeline(dictation);
}

std::unique_ptr<CloudRecognitionPipeline> RecognitionStage::makeBatchPipeline(const Dictation& dictation)
{
    // The recognizer is primed with the dictionary terms, the text already in the focused field
    // and the application's name. The context is set here, before the caller starts the pipeline.
    QStringList hints;
    for (const DictionaryEntry& entry : ProcessingSettings::load(m_core.store, dictation.activeApp).dictionary)
        hints.append(entry.key());
    const std::optional<QString> precedingText = dictation.context ? dictation.context->text : std::nullopt;

    auto pipeline = std::make_unique<CloudRecognitionPipeline>(m_services);
    pipeline->setSessionContext(buildRecognitionContext(hints, precedingText, dictation.activeApp.name));
    return pipeline;
}

void RecognitionStage::finish(Dictation dictation, std::unique_ptr<SpeechRecognitionPipeline> pipeline)
{
    // List iterators survive insertion and the removal of other elements, so several jobs can wait
    // at once while each completion keeps its own iterator. A vector would break this.
    const Job job = m_running.insert(m_running.end(), {std::move(dictation), std::move(pipeline)});
    if (auto* batch = dynamic_cast<CloudRecognitionPipeline*>(job->pipeline.get()))
        finishBatchRecognition(job, *batch);
    else
        job->pipeline->finish(std::bind_front(&RecognitionStage::finishStreamingRecognition, this, job));
}

void RecognitionStage::finishStreamingRecognition(Job job, const RecognitionResult& result)
{
    if (!result) {
        engineLog("流式收尾失败,回退非流式:{}", errorDescription(result.error()));
        return runBatchRecognition(job, result.error());
    }
    // An empty but successful stream is taken as silence and is not uploaded again; only an error
    // leads to the batch fallback.
    const QString text = result->join("");
    job->dictation.wasStreamed = !text.isEmpty();
    engineLog("流式收尾:合计 {} 字 · 引擎 {}", text::length(text), job->pipeline->displayName());
    conclude(job, text);
}

void RecognitionStage::runBatchRecognition(Job job, const RecognitionError& streamError)
{
    // With no backend to upload to, the stream's error is what the user hears of, reported as a
    // network error whatever its kind.
    if (!m_core.cloud.isRecognitionAvailable())
        return fail(job, OrvelServerError(OrvelServerError::Network{errorDescription(streamError)}));

    std::unique_ptr<CloudRecognitionPipeline> owned = makeBatchPipeline(job->dictation);
    // The reference is taken before ownership moves into the job, which then keeps the batch
    // pipeline alive. Unlike a pipeline that was recorded into, this one has not been started yet.
    CloudRecognitionPipeline& batch = *owned;
    job->pipeline = std::move(owned);
    batch.start();
    finishBatchRecognition(job, batch);
}

void RecognitionStage::finishBatchRecognition(Job job, CloudRecognitionPipeline& pipeline)
{
    // Voice questions and English dictations need other processing than a rewrite, so they get
    // plain recognition and go on to the transcript handler. So does a dictation without samples,
    // or one made while cloud processing is unavailable.
    const Dictation& dictation = job->dictation;
    if (dictation.intent == CaptureIntent::dictation && !dictation.samples.empty()
        && m_core.cloud.isCloudProcessingAvailable())
        sendMergedRequest(job, pipeline);
    else
        recognizeOnly(job);
}

void RecognitionStage::sendMergedRequest(Job job, CloudRecognitionPipeline& pipeline)
{
    Dictation& dictation = job->dictation;
    // The settings are loaded again, so the mode may differ from the one shown when recording
    // began. This same copy is bound into the completion, so the result is recorded with the
    // settings that were sent.
    const auto settings = ProcessingSettings::load(m_core.store, dictation.activeApp);
    dictation.mode = settings.dictationMode();

    m_core.publisher.updateState([&](OrvelUIState& state) {
        state.mode = dictation.mode;
        state.recordingState = OrvelRecordingState::Processing{};
        state.lastError.reset();
    });
    m_core.publisher.reportStatus(processingStatus);
    // The watch starts before the request goes out, and the completion stops it first thing,
    // whether the request succeeded or failed.
    m_core.cloud.startProcessingWatch();
    pipeline.finishMerged(
        dictation.samples, mergedPayload(settings, dictation),
        std::bind_front(&RecognitionStage::finishMergedRecognition, this, job, settings, m_core.scheduler.now()));
}

void RecognitionStage::finishMergedRecognition(Job job, const ProcessingSettings& settings, Date startedAt,
                                               const MergedRecognitionResult& result)
{
    m_core.cloud.stopProcessingWatch();
    if (!result) {
        engineLog("合并收尾失败,回退两段式:{}", errorDescription(result.error()));
        // The same pipeline and samples are used again, this time for the text alone, and the
        // rewrite is left to the transcript handler.
        return recognizeOnly(job);
    }
    if (result->rawText.isEmpty())
        return conclude(job, {});

    m_core.pendingHUDRetry = nullptr;
    engineLog("合并收尾成功:raw {} 字 · {}", text::length(result->rawText), result->reason.value_or("-"));
    // A blank rewrite falls back to the raw transcript, so recognized speech is not lost. The
    // dictionary is applied to whichever text was chosen, while the recorded matches are looked up
    // in the raw one.
    const QString text = text::nonBlank(result->processedText).value_or(result->rawText);
    const DictationResult processed{
        .rawText = result->rawText,
        .processedText = applyDictionary(text, settings.dictionary),
        .source = classifyProcessingSource(*result),
        .reason = result->reason,
        .providerTraceId = result->providerTraceId,
        .modeMetadata = settings.modeMetadata(job->dictation.mode, result->rawText),
        .processingLatencyMs = elapsedMilliseconds(m_core.scheduler, startedAt),
    };
    m_delivery.deliverResult(release(job), processed);
}

void RecognitionStage::recognizeOnly(Job job)
{
    // The whole recording goes in as a single segment, since a batch pipeline receives no audio
    // during capture.
    job->pipeline->appendSegment(job->dictation.samples);
    job->pipeline->finish(std::bind_front(&RecognitionStage::handlePipelineFinish, this, job));
}

void RecognitionStage::handlePipelineFinish(Job job, const RecognitionResult& result)
{
    if (!result)
        engineLog("管线收尾失败：{}", errorDescription(result.error()));
    // After a failure the text is empty, so the log line shows 0 characters. It must be written
    // before the job ends, because it asks the job's pipeline for its name.
    const QString text = result.value_or(QStringList()).join("");
    engineLog("听写收尾：合计 {} 字 · 引擎 {}", text::length(text), job->pipeline->displayName());
    if (result)
        conclude(job, text);
    else
        fail(job, result.error());
}

void RecognitionStage::conclude(Job job, const QString& text)
{
    if (text.isEmpty())
        m_delivery.handleNoSpeech(release(job));
    else
        m_handleTranscript(release(job), text);
}

void RecognitionStage::fail(Job job, const RecognitionError& error)
{
    // The dictation is held locally because the job is gone by the time a report is made. A server
    // error is passed on as it is, and transport and decoding errors are first converted to their
    // server error counterparts.
    const Dictation dictation = release(job);
    const auto report = [&](const OrvelServerError& cause) { m_delivery.handleRecognitionFailure(dictation, cause); };
    match(
        error, report, [&](const TransportError& broken) { report(OrvelServerError::Network{broken.description}); },
        [&](const DecodingError& garbled) { report(OrvelServerError::Decoding{garbled.description}); },
        // The pipeline's own error says that every answer was empty.
        [&](const auto&) { m_delivery.handleNoSpeech(dictation); });
}

Dictation RecognitionStage::release(Job job)
{
    // The dictation must be moved out before the erase, which destroys the pipeline along with the
    // list element and invalidates the iterator.
    Dictation dictation = std::move(job->dictation);
    m_running.erase(job);
    return dictation;
}

} // namespace tavelin
