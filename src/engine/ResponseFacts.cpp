/*
 * Sorts backend answers into cloud, fallback or local work, looking first at the trace id and then
 * at words in the title, and supplies two durations in milliseconds.
 */
#include "engine/ResponseFacts.h"

#include "model/RecognitionResponses.h"

#include <algorithm>

namespace tavelin {
namespace {

DictationProcessingSource sourceOf(const std::optional<QString>& providerTraceId, const std::optional<QString>& title,
                                   std::initializer_list<const char*> fallbackTitles)
{
    // The trace id outranks the title: an answer that has one counts as cloud even if its title
    // contains "降级".
    if (providerTraceId)
        return DictationProcessingSource::cloud;
    // One of the words anywhere in the title is enough. A missing title falls through to local.
    if (title && std::ranges::any_of(fallbackTitles, [&](const char* words) { return title->contains(words); }))
        return DictationProcessingSource::fallback;
    return DictationProcessingSource::local;
}

} // namespace

DictationProcessingSource processingSource(const LLMResponse& response)
{
    return sourceOf(response.providerTraceId, response.title, {"本地清理", "降级"});
}

DictationProcessingSource classifyProcessingSource(const MergedProcessingResponse& response)
{
    // The trace id of a text that was passed through is the recogniser's.
    if (response.reason == "短句直通")
        return DictationProcessingSource::local;
    return sourceOf(response.providerTraceId, response.title, {"本地清理", "Local cleanup", "降级"});
}

std::optional<qint64> llmLatencyMs(const LLMResponse& response)
{
    // Empty both when there is no usage and when the usage carries no latency.
    return response.usage ? response.usage->latencyMs : std::nullopt;
}

int elapsedMilliseconds(const Clock& clock, Date start)
{
    return wholeMilliseconds(clock.now() - start);
}

} // namespace tavelin
