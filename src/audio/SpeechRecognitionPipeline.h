// Speech recognition for one dictation, whichever recogniser does the work.
#pragma once

#include "audio/RecognitionError.h"
#include "audio/SharedSamples.h"
#include "base/Callback.h"

#include <QStringList>

#include <expected>

namespace tavelin {

using RecognitionResult = std::expected<QStringList, RecognitionError>;

/// A session is `start`, any number of `appendSegment`, then `finish`; or `cancel` at any point. Main thread only.
/// Every callback is queued there, so it may destroy the pipeline. Destroying a pipeline abandons its session.
class SpeechRecognitionPipeline {
public:
    virtual ~SpeechRecognitionPipeline() = default;

    bool isReady() const { return true; }
    virtual QString displayName() const = 0;

    /// Forgets everything of the previous session.
    virtual void start() = 0;
    virtual void appendSegment(SharedSamples samples) = 0;
    /// Completes at most once. A `cancel` or `start` drops a completion that has not run yet.
    virtual void finish(Callback<RecognitionResult> completion) = 0;
    virtual void cancel() = 0;
    /// The texts recognised so far, in order.
    virtual QStringList partialTranscripts() const = 0;

    /// The session has had to fall back on a lesser way of working; the text is for the user.
    Callback<QString> onDegradationNotice;
};

} // namespace tavelin
