// The answers of the backend's two speech functions.
#pragma once

#include "base/JsonFields.h"
#include "model/LLMResponse.h"

#include <QString>

#include <optional>

namespace tavelin {

// The counts are optional so that one that was not reported stays distinct from a reported zero.
struct RecognizeSpeechUsage {
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;

    // The strings are the keys in the JSON and the pointers say where each value goes, so a member
    // can be renamed without touching the format.
    static constexpr auto jsonFields()
    {
        using T = RecognizeSpeechUsage;
        return json::Fields{json::field("input_tokens", &T::inputTokens),
                            json::field("output_tokens", &T::outputTokens)};
    }
};

/// Of "recognize-speech".
struct RecognizeSpeechResponse {
    // The one member that is not optional; code that uses the others must cope with their absence.
    QString text;
    std::optional<QString> provider;
    std::optional<QString> providerTraceId;
    std::optional<qint64> latencyMs;
    std::optional<RecognizeSpeechUsage> usage;
    std::optional<ServerTimings> timings;

    // The keys are in snake case here. A new member needs a line in this table too, or decoding
    // will not fill it.
    static constexpr auto jsonFields()
    {
        using T = RecognizeSpeechResponse;
        return json::Fields{
            json::field("text", &T::text),
            json::field("provider", &T::provider),
            json::field("provider_trace_id", &T::providerTraceId),
            json::field("latency_ms", &T::latencyMs),
            json::field("usage", &T::usage),
            json::field("timings", &T::timings),
        };
    }
};

/// Of "recognize-and-process".
struct MergedProcessingResponse {
    // The text as recognised and the text after processing come in one answer, and both are plain
    // strings, unlike the rest.
    QString rawText;
    QString processedText;
    std::optional<QString> title;
    std::optional<QString> reason;
    std::optional<QString> provider;
    std::optional<QString> providerTraceId;
    std::optional<ServerTimings> timings;

    // The keys are in camel case, unlike those of `RecognizeSpeechResponse`: the trace is
    // "providerTraceId" here and "provider_trace_id" there.
    static constexpr auto jsonFields()
    {
        using T = MergedProcessingResponse;
        return json::Fields{
            json::field("rawText", &T::rawText),   json::field("processedText", &T::processedText),
            json::field("title", &T::title),       json::field("reason", &T::reason),
            json::field("provider", &T::provider), json::field("providerTraceId", &T::providerTraceId),
            json::field("timings", &T::timings),
        };
    }
};

} // namespace tavelin
