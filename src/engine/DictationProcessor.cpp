#include "engine/DictationProcessor.h"

#include "base/Format.h"
#include "base/Text.h"
#include "engine/EngineCore.h"
#include "engine/LocalTextProcessing.h"
#include "engine/ProcessingSettings.h"
#include "engine/ResponseFacts.h"
#include "engine/ResultDelivery.h"

namespace tavelin {
namespace {

/// A model cannot improve a text this short by enough to be worth the wait.
constexpr qsizetype passThroughLength = 5;
constexpr auto retryReason = "云端整理重试";

QString taggedIfStreamed(const Dictation& dictation, const QString& reason)
{
    return dictation.wasStreamed ? "流式|" + reason : reason;
}

LLMRequest makeRequest(const ProcessingSettings& settings, const Dictation& dictation, const QString& text)
{
    LLMRequest request = settings.request(LLMAction::processDictation, dictation.mode);
    request.focusedTextContext = dictation.context;
    if (dictation.intent == CaptureIntent::englishDictation) {
        request.action = LLMAction::translateText;
        request.selectedText = text;
        request.targetLanguage = "English";
        request.selectedTextAction = SelectedTextAction::translate;
    } else {
        request.rawText = text;
    }
    return request;
}

} // namespace

DictationProcessor::DictationProcessor(EngineCore& core, ResultDelivery& delivery)
    : m_core(core)
    , m_delivery(delivery)
{
}

void DictationProcessor::processInCurrentMode(Dictation dictation, const QString& rawText)
{
    const Date startedAt = m_core.scheduler.now();
    const auto settings = ProcessingSettings::load(m_core.store, dictation.activeApp);
    dictation.mode = settings.dictationMode();
    const QString cleaned = removeFillerWords(applyDictionary(rawText, settings.dictionary));

    m_core.publisher.markProcessing(rawText, cleaned, dictation.mode);
    m_core.publisher.reportTranscript(cleaned);
    m_core.publisher.reportStatus(processingStatus);

    const Attempt attempt{
        .dictation = dictation,
        .local = {.rawText = rawText,
                  .processedText = cleaned,
                  .modeMetadata = settings.modeMetadata(dictation.mode, rawText)},
        .request = makeRequest(settings, dictation, cleaned),
        .startedAt = startedAt,
    };
    const bool isShort = !cleaned.isEmpty() && text::length(cleaned) <= passThroughLength;
    if (isShort && dictation.intent != CaptureIntent::englishDictation)
        passThrough(attempt);
    else
        send(attempt);
}

void DictationProcessor::passThrough(const Attempt& attempt)
{
    m_core.pendingHUDRetry = nullptr;
    DictationResult result = attempt.local;
    result.reason = taggedIfStreamed(attempt.dictation, format("短句直通(≤{} 字跳过云端润色)", passThroughLength));
    deliver(attempt, std::move(result));
}

void DictationProcessor::send(const Attempt& attempt)
{
    m_core.cloud.sendWatched(attempt.request,
                             std::bind_front(&DictationProcessor::handleCloudProcessingResult, this, attempt));
}

void DictationProcessor::handleCloudProcessingResult(const Attempt& attempt, const LLMResult& answer)
{
    if (answer)
        deliverResponse(attempt, *answer);
    else if (const auto* refusal = answer.error().quotaExceeded(); refusal && !attempt.isRetry)
        m_delivery.handleProcessingQuotaExceeded(attempt.dictation, *refusal);
    else
        deliverFallback(attempt, answer.error());
}

void DictationProcessor::deliverResponse(const Attempt& attempt, const LLMResponse& response)
{
    m_core.pendingHUDRetry = nullptr;
    DictationResult result = attempt.local;
    result.processedText = text::nonBlank(response.processedText).value_or(attempt.local.processedText);
    result.source = processingSource(response);
    result.providerTraceId = response.providerTraceId;
    result.llmLatencyMs = llmLatencyMs(response);
    if (attempt.isRetry)
        result.reason = response.reason.value_or(retryReason);
    else if (attempt.dictation.wasStreamed)
        result.reason = taggedIfStreamed(attempt.dictation, response.reason.value_or("实时识别"));
    else
        result.reason = response.reason;
    deliver(attempt, std::move(result));
}

void DictationProcessor::deliverFallback(const Attempt& attempt, const LLMError& error)
{
    const QString description = error.description();
    DictationResult result = attempt.local;
    result.source = DictationProcessingSource::fallback;
    result.reason =
        attempt.isRetry ? format("{}: {}", retryReason, description) : taggedIfStreamed(attempt.dictation, description);
    result.errorMessage = description;
    const std::optional<QUuid> itemID = deliver(attempt, std::move(result));

    // The retry may wait until the next dictation's result, and a long recording is tens of megabytes: it gets by
    // with the archived file.
    Attempt kept = attempt;
    if (itemID)
        kept.dictation = m_core.history.withArchivedSamples(std::move(kept.dictation), *itemID);
    m_core.pendingHUDRetry = [this, kept] { retryCloudProcessing(kept); };
}

std::optional<QUuid> DictationProcessor::deliver(const Attempt& attempt, DictationResult result)
{
    // Nothing but filler words was said. Pasting nothing would wipe out a selection, or look like a refused paste.
    if (result.processedText.isEmpty()) {
        m_delivery.handleNoSpeech(attempt.dictation);
        return std::nullopt;
    }
    result.processingLatencyMs = elapsedMilliseconds(m_core.scheduler, attempt.startedAt);
    return m_delivery.deliverResult(attempt.dictation, result);
}

void DictationProcessor::retryCloudProcessing(Attempt attempt)
{
    attempt.isRetry = true;
    attempt.startedAt = m_core.scheduler.now();
    // The local text already stands at the cursor.
    attempt.dictation.shouldInsert = false;

    m_core.publisher.updateState([&](OrvelUIState& state) {
        state.activeApp = attempt.dictation.activeApp;
        state.transcript = attempt.local.rawText;
        state.processedText = attempt.local.processedText;
        state.recordingState = OrvelRecordingState::Processing{};
        state.lastError.reset();
    });
    // While the next dictation is being spoken, the HUD goes back to showing that the microphone is open.
    if (m_core.publisher.isRecording())
        m_core.hud.hideHUD();
    else
        m_core.hud.showState(RecordingHUD::Transcribing{});
    m_core.publisher.reportStatus("正在重试云端整理");
    send(attempt);
}

} // namespace tavelin
