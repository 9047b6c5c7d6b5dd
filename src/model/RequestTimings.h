// The log line that says where the time of a backend request went.
#pragma once

#include "model/LLMResponse.h"

#include <QString>

#include <optional>

namespace tavelin {

void logRequestTimings(const QString& label, std::optional<int> segment, qint64 totalMs, qint64 payloadBytes,
                       const std::optional<ServerTimings>& timings, const std::optional<QString>& traceId);

} // namespace tavelin
