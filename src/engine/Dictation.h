// One dictation on its way through the engine. It carries all that belongs to it, because the next may begin before
// it is done.
#pragma once

#include "audio/SharedSamples.h"
#include "base/Date.h"
#include "engine/CaptureIntent.h"
#include "model/DictationHistoryItem.h"
#include "model/DictationMetadata.h"
#include "model/FocusedTextContext.h"

#include <QUuid>

#include <optional>

namespace tavelin {

/// Samples that memory no longer holds: the history item whose archived recording has them.
struct ArchivedSamples {
    QUuid itemID;
    qsizetype count = 0;
};

struct Dictation {
    CaptureIntent intent = CaptureIntent::dictation;
    bool shouldInsert = true;
    /// Where the user was when it started.
    ActiveAppSnapshot activeApp;
    std::optional<FocusedTextContext> context;
    RewriteMode mode = RewriteMode::natural;

    SharedSamples samples;
    /// In place of the samples while a retry waits, which may be long after the dictation.
    std::optional<ArchivedSamples> archivedSamples;
    Seconds duration{};
    std::optional<AudioCaptureMetadata> captureMetadata;
    /// Its transcript came from the streaming pipeline.
    bool wasStreamed = false;

    qsizetype sampleCount() const { return archivedSamples ? archivedSamples->count : std::ssize(samples); }
    int segmentCount() const { return sampleCount() == 0 ? 0 : 1; }
};

/// The text that a dictation ended with, and how it came about.
struct DictationResult {
    QString rawText;
    QString processedText;
    DictationProcessingSource source = DictationProcessingSource::local;
    std::optional<QString> reason;
    std::optional<QString> providerTraceId;
    DictationModeMetadata modeMetadata;
    std::optional<qint64> processingLatencyMs;
    std::optional<qint64> llmLatencyMs;
    /// Why the cloud step failed, when the text only stands in for its result. That step can be retried.
    std::optional<QString> errorMessage;
};

} // namespace tavelin
