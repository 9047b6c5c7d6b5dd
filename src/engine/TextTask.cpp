/*
 * Turns one text request into what goes to the model and what stays in the history. begin must run
 * first, because request and both forms of historyItem read the settings it loads, and the
 * recorded latency counts from the time it takes. The caller fills in the action, the subject and
 * the other circumstances.
 */
#include "engine/TextTask.h"

#include "base/Text.h"
#include "engine/EngineCore.h"
#include "engine/ResponseFacts.h"

namespace tavelin {

void TextTask::begin(const EngineCore& core, const ActiveAppSnapshot& app)
{
    startedAt = core.scheduler.now();
    settings = ProcessingSettings::load(core.store, app);
}

LLMRequest TextTask::request() const
{
    // Only a translation has a function of its own; the other actions share one and are told apart
    // by selectedTextAction below.
    const LLMAction function =
        action == SelectedTextAction::translate ? LLMAction::translateText : LLMAction::selectedTextAction;
    LLMRequest request = settings.request(function, settings.preferences.rewriteMode);
    request.selectedText = subject;
    request.selectedTextAction = action;
    request.selectedTextInstruction = text::nonBlank(instruction);
    request.focusedTextContext = context;
    return request;
}

DictationHistoryItem TextTask::historyItem(const EngineCore& core, const QString& rawText,
                                           const QString& processedText) const
{
    DictationHistoryItem item = core.history.makeItem(rawText, processedText, settings.activeApp, context);
    item.mode = settings.preferences.rewriteMode;
    item.processingSource = DictationProcessingSource::cloud;
    item.selectedTextAction = action;
    item.selectedTextActionStatus = "completed";
    item.modeMetadata = settings.modeMetadata(item.mode, subject);
    // Filled in for every item, and the overload below relies on that when it writes the model's
    // latency through the optional.
    item.debugMetadata = DictationDebugMetadata{
        .pipeline = "selected_text",
        .rawCharacterCount = text::length(rawText),
        .processedCharacterCount = text::length(processedText),
        .processingLatencyMs = elapsedMilliseconds(core.scheduler, startedAt),
        .selectedTextReadMethod = readMethod,
        .selectedTextReadAttempts = readAttempts,
    };
    return item;
}

DictationHistoryItem TextTask::historyItem(const EngineCore& core, const QString& rawText, const QString& processedText,
                                           const LLMResult& result) const
{
    DictationHistoryItem item = historyItem(core, rawText, processedText);
    if (result) {
        item.processingSource = processingSource(*result);
        item.processingReason = result->reason;
        item.providerTraceId = result->providerTraceId;
        item.debugMetadata->llmLatencyMs = llmLatencyMs(*result);
    } else {
        // The item built above says completed and cloud; a failure replaces the first and keeps
        // the second.
        item.selectedTextActionStatus = "fallback";
        item.errorMessage = item.processingReason = result.error().description();
        // An error that says nothing is not told as a failure, here as for a dictation.
        item.status = item.derivedStatus();
    }
    return item;
}

} // namespace tavelin
