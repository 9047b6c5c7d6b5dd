// The answer of the backend's language-model functions. The speech functions report `ServerTimings` too.
#pragma once

#include "base/JsonFields.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavelin {

struct LLMUsage {
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
    std::optional<qint64> totalTokens;
    std::optional<qint64> latencyMs;

    bool operator==(const LLMUsage&) const = default;

    static constexpr auto jsonFields()
    {
        using T = LLMUsage;
        return json::Fields{
            json::field("inputTokens", &T::inputTokens),
            json::field("outputTokens", &T::outputTokens),
            json::field("totalTokens", &T::totalTokens),
            json::field("latencyMs", &T::latencyMs),
        };
    }
};

struct ServerTimings {
    std::optional<qint64> totalMs;
    std::optional<qint64> authMs;
    std::optional<qint64> quotaMs;
    std::optional<qint64> providerMs;
    std::optional<qint64> dbWriteMs;

    bool operator==(const ServerTimings&) const = default;

    static constexpr auto jsonFields()
    {
        using T = ServerTimings;
        return json::Fields{
            json::field("totalMs", &T::totalMs),     json::field("authMs", &T::authMs),
            json::field("quotaMs", &T::quotaMs),     json::field("providerMs", &T::providerMs),
            json::field("dbWriteMs", &T::dbWriteMs),
        };
    }
};

struct LLMResponse {
    QString processedText;
    std::optional<QString> title;
    std::optional<QString> reason;
    std::optional<QString> resultKind;
    std::optional<LLMUsage> usage;
    std::optional<QString> providerTraceId;
    std::optional<ServerTimings> timings;
    std::optional<QStringList> blockTranslations; ///< One for each block of the request, in order.

    bool operator==(const LLMResponse&) const = default;

    static constexpr auto jsonFields()
    {
        using T = LLMResponse;
        return json::Fields{
            json::field("processedText", &T::processedText),
            json::field("title", &T::title),
            json::field("reason", &T::reason),
            json::field("resultKind", &T::resultKind),
            json::field("usage", &T::usage),
            json::field("providerTraceId", &T::providerTraceId),
            json::field("timings", &T::timings),
            json::field("blockTranslations", &T::blockTranslations),
        };
    }
};

} // namespace tavelin
