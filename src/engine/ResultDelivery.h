// The end of a dictation: its text is recorded, inserted and shown, or its failure is recorded and explained.
#pragma once

#include "desktop/TextInserter.h"
#include "engine/Dictation.h"
#include "engine/EditObserver.h"
#include "hud/RecordingHUD.h"
#include "model/OrvelServerError.h"

namespace tavelin {

struct EngineCore;

class ResultDelivery {
public:
    explicit ResultDelivery(EngineCore& core);

    /// Returns the id of the history item it was recorded as.
    QUuid deliverResult(const Dictation& dictation, const DictationResult& result);

    void handleNoSpeech(const Dictation& dictation);
    void handleRecognitionFailure(const Dictation& dictation, const OrvelServerError& error);
    void handleProcessingQuotaExceeded(const Dictation& dictation, const OrvelServerError::QuotaExceeded& refusal);

    /// These act on the published result, whichever part of the engine produced it.
    void copyLastResult();
    void pasteLastResult();
    void undoLastInsertion();

private:
    QStringList learnTerms(const QString& text);
    /// The result with its display time, status line and cue.
    void showResult(const RecordingHUD::Result& shown);
    /// The card whose button runs the kept retry.
    void offerRetry(const RecordingHUD::Result& shown);
    void handleResultPasteCompletion(const EditObserver::Insertion& insertion, RecordingHUD::Result shown,
                                     PasteOutcome outcome);
    void reportPasteLastResult(const QString& text, PasteOutcome outcome);
    void reportUndo(bool sent);
    void fail(const Dictation& dictation, const QString& message, const QString& detail);

    EngineCore& m_core;
    EditObserver m_editObserver;
    Lifetime m_lifetime;
};

} // namespace tavelin
