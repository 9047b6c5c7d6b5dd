// The ways in which speech recognition fails.
#pragma once

#include "model/OrvelServerError.h"
#include "platform/URLSession.h"

#include <QString>

#include <optional>
#include <variant>

namespace tavelin {

/// Its texts are Chinese in both interface languages.
struct SpeechRecognitionPipelineError {
    enum class Kind { notReady, allSegmentsFailed, cancelled };

    Kind kind;
    /// The reason of `notReady`, or the description of the failure behind `allSegmentsFailed`.
    std::optional<QString> detail;

    static SpeechRecognitionPipelineError notReady(const QString& reason) { return {Kind::notReady, reason}; }
    static SpeechRecognitionPipelineError allSegmentsFailed() { return {Kind::allSegmentsFailed}; }
    static SpeechRecognitionPipelineError cancelled() { return {Kind::cancelled}; }

    QString errorDescription() const;
    bool operator==(const SpeechRecognitionPipelineError&) const = default;
};

struct RealtimeRecognitionError {
    enum class Kind { serverEvent, finishTimeout, handshakeTimeout };

    Kind kind;
    QString message; ///< Of a `serverEvent`.

    QString errorDescription() const;
    bool operator==(const RealtimeRecognitionError&) const = default;
};

/// A segment's answer that reported success but could not be read.
struct DecodingError {
    QString description;

    bool operator==(const DecodingError&) const = default;
};

using RecognitionError = std::variant<SpeechRecognitionPipelineError, RealtimeRecognitionError, OrvelServerError,
                                      TransportError, DecodingError>;

QString errorDescription(const RecognitionError& error);

/// The reason of `notReady` when the build names no backend.
inline constexpr auto missingConfigurationReason = "缺少云端配置";

} // namespace tavelin
