// What the history records about an answer of the backend.
#pragma once

#include "base/Scheduler.h"
#include "model/DictationHistoryItem.h"
#include "model/LLMResponse.h"

#include <optional>

namespace tavelin {

struct MergedProcessingResponse;

/// Only a model's answer has a trace id; the backend titles the text that it cleaned up without one.
DictationProcessingSource processingSource(const LLMResponse& response);
DictationProcessingSource classifyProcessingSource(const MergedProcessingResponse& response);

std::optional<qint64> llmLatencyMs(const LLMResponse& response);
int elapsedMilliseconds(const Clock& clock, Date start);

} // namespace tavelin
