/*
 * Carries a dictation to its end. A result is recorded, counted and published first; it is then
 * either shown at once or pasted, in which case the display waits for the paste to report back. A
 * failure is recorded, published as failed and explained to the user. Copying and pasting the last
 * result work from the published state, not from a result kept here, so what the publisher holds
 * decides what they act on.
 */
#include "engine/ResultDelivery.h"

#include "backend/QuotaService.h"
#include "backend/SyncService.h"
#include "base/Text.h"
#include "base/Variant.h"
#include "desktop/DesktopServices.h"
#include "engine/EngineCore.h"
#include "engine/EngineLog.h"
#include "engine/QuotaNotice.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "model/UsageTracker.h"

namespace tavelin {
namespace {

constexpr int learnedTermLimit = 4;
constexpr Seconds insertedResultTime = 1.5s;
constexpr Seconds shownResultTime = 6s;
constexpr Seconds retryOfferTime = 10s;
constexpr Seconds cannotUndoTime = 3s;

// The alternatives are tried in turn, and the wording is for the user: the error's own description
// goes to the history separately, through handleRecognitionFailure().
QString recognitionFailureMessage(const OrvelServerError& error)
{
    using Error = OrvelServerError;
    if (const auto* refusal = std::get_if<Error::QuotaExceeded>(&error))
        return QuotaNotice::of(*refusal).monthlyMessage();
    // The limit is told in minutes: 300 seconds reads as 5.
    if (const auto* tooLong = std::get_if<Error::AudioTooLong>(&error))
        return format("单次录音不超过 {} 分钟", tooLong->maxSeconds / 60);
    if (is<Error::ProviderUnavailable>(error) || is<Error::ProviderError>(error))
        return "云端识别暂不可用，请稍后再试";
    if (is<Error::AuthRequired>(error))
        return "登录后可使用整理 / 翻译 / 问答";
    // Whatever matched none of the kinds above ends up with the network message.
    return "云端识别失败，请检查网络";
}

} // namespace

ResultDelivery::ResultDelivery(EngineCore& core)
    : m_core(core)
    , m_editObserver(core)
{
}

QUuid ResultDelivery::deliverResult(const Dictation& dictation, const DictationResult& result)
{
    const QString& text = result.processedText;
    // An error message does not mean that there is no text: the result is still delivered, but
    // marked as retryable. Being present is what counts, so an empty message also allows a retry,
    // though it is not logged below.
    const bool canRetry = result.errorMessage.has_value();

    const QUuid itemID = m_core.history.recordResult(dictation, result);
    // A text whose processing failed teaches the dictionary nothing.
    const QStringList learnedTerms = canRetry ? QStringList() : learnTerms(text);
    m_core.usage.record(text::length(text), dictation.duration.count());
    m_core.publisher.markResultDelivered(result.rawText, text, dictation.shouldInsert, result.errorMessage);
    m_core.publisher.reportTranscript(text);
    if (canRetry && !result.errorMessage->isEmpty())
        engineLog("LLM fallback: {}", *result.errorMessage);

    // At this point the inserted flag is only the intention. It holds by the time showResult()
    // reads it, because a refused paste never gets there.
    const RecordingHUD::Result shown{text, dictation.shouldInsert, learnedTerms, canRetry};
    if (dictation.shouldInsert) {
        // Whether the text arrived is known only once the paste completes: until then the HUD keeps what it shows.
        const EditObserver::Insertion insertion{itemID, text, dictation.activeApp};
        // The paste completes later, so bind_front keeps its own copies of the insertion and of
        // the result to show.
        m_core.desktop.inserter.pasteText(
            text,
            m_lifetime.guard(std::bind_front(&ResultDelivery::handleResultPasteCompletion, this, insertion, shown)));
    } else {
        showResult(shown);
    }
    return itemID;
}

QStringList ResultDelivery::learnTerms(const QString& text)
{
    QStringList terms;
    // At most four entries are learned from one text. Each is handed to the sync service as well,
    // and the terms alone go back for display.
    for (const DictionaryEntry& entry : m_core.store.learnFromDictation(text, learnedTermLimit)) {
        m_core.syncService.upsertDictionaryEntry(entry);
        terms.append(entry.term);
    }
    return terms;
}

void ResultDelivery::showResult(const RecordingHUD::Result& shown)
{
    // The retry card takes the place of the normal result and stays for 10 seconds, against 1.5
    // for inserted text and 6 for text that is only shown. The cue sounds either way.
    if (shown.retryAvailable) {
        offerRetry(shown);
    } else {
        m_core.notices.show(shown, shown.inserted ? insertedResultTime : shownResultTime,
                            RecordingHUD::resultDetailText(shown.learnedTerms, shown.inserted));
    }
    m_core.notices.playCue(Cue::done);
}

void ResultDelivery::offerRetry(const RecordingHUD::Result& shown)
{
    m_core.notices.show(shown, retryOfferTime,
                        L10n::text("云端整理未完成，已保留本地结果，可重试",
                                   "Cloud organization did not finish. Local result was saved and can be retried."));
}

void ResultDelivery::handleResultPasteCompletion(const EditObserver::Insertion& insertion, RecordingHUD::Result shown,
                                                 PasteOutcome outcome)
{
    if (outcome.inserted) {
        // Undo is offered only if the paste itself reported that it can be undone.
        shown.undoAvailable = outcome.undoable;
        showResult(shown);
        return m_editObserver.scheduleEditObservation(insertion);
    }

    // The item was recorded before the outcome was known, so a refusal has to be written back to
    // it. Only a status of inserted is lowered to generated; another status stays.
    m_core.history.update(insertion.itemID, [](DictationHistoryItem& item) {
        item.inserted = false;
        if (item.status == DictationHistoryStatus::inserted)
            item.status = DictationHistoryStatus::generated;
        // Edits are not observed after a refusal, so the extraction is closed here as failed after
        // one attempt.
        item.editedText.reset();
        item.editedTextStatus = EditedTextExtractionStatus::failed;
        item.editedTextAttempts = 1;
    });
    // A refusal takes a while to show, and by then the state may be that of the next dictation.
    if (is<OrvelRecordingState::ResultInserted>(m_core.publisher.state().recordingState))
        m_core.publisher.markResultReady();
    // The retry's card is its only way in: it follows the refusal, with the text kept rather than inserted.
    Callback<> thenOfferRetry;
    // Without a retry the callback stays empty and the refusal is shown alone.
    if (shown.retryAvailable)
        thenOfferRetry = m_lifetime.guard(
            [this, kept = RecordingHUD::Result{shown.text, false, shown.learnedTerms, true}] { offerRetry(kept); });
    m_core.notices.showPasteRefused(thenOfferRetry);
}

void ResultDelivery::handleNoSpeech(const Dictation& dictation)
{
    const QString message = "没有识别到语音";
    m_core.history.recordFailedDictation(dictation, message, message);
    // Clearing the processed text also matters to copyLastResult() and pasteLastResult(): they
    // would otherwise offer the text of an earlier dictation.
    m_core.publisher.updateState([&](OrvelUIState& state) {
        state.recordingState = OrvelRecordingState::Failed{message};
        state.transcript.clear();
        state.processedText.clear();
        state.lastError = message;
    });
    m_core.notices.show(RecordingHUD::Message{message}, 1.8s, "没有识别到语音，请靠近麦克风再试");
    m_core.publisher.reportTranscript({});
}

void ResultDelivery::handleRecognitionFailure(const Dictation& dictation, const OrvelServerError& error)
{
    // The anonymous case returns early because handleProcessingQuotaExceeded() records the failure
    // and refreshes the quota itself. Doing either here as well would do it twice.
    if (const auto* refusal = std::get_if<OrvelServerError::QuotaExceeded>(&error)) {
        // Without an account it makes no difference which step ran out.
        if (QuotaNotice::of(*refusal).isAnonymous)
            return handleProcessingQuotaExceeded(dictation, *refusal);
        m_core.quotaService.refresh();
    }
    const QString message = recognitionFailureMessage(error);
    // The short message is published, while the error's full description is kept as the detail in
    // the history.
    fail(dictation, message, error.description());
    m_core.hud.showState(RecordingHUD::Message{message}, 4.5s);
}

void ResultDelivery::handleProcessingQuotaExceeded(const Dictation& dictation,
                                                   const OrvelServerError::QuotaExceeded& refusal)
{
    const QuotaNotice quota = QuotaNotice::of(refusal);
    // The headline serves as both message and detail. What follows depends on the account: a
    // prompt to sign in without one, the monthly message with one.
    fail(dictation, quota.headline(), quota.headline());
    if (quota.isAnonymous)
        m_core.notices.showQuotaSignInPrompt(quota);
    else
        m_core.hud.showState(RecordingHUD::Message{quota.monthlyMessage()}, 6s);
    m_core.quotaService.refresh();
}

void ResultDelivery::fail(const Dictation& dictation, const QString& message, const QString& detail)
{
    m_core.history.recordFailedDictation(dictation, message, detail);
    m_core.publisher.markFailed(message);
    m_core.publisher.reportStatus(message);
}

void ResultDelivery::copyLastResult()
{
    // Trimming makes a result of nothing but whitespace count as no result. The published text
    // itself is left as it was.
    const QString text = m_core.publisher.state().processedText.trimmed();
    if (text.isEmpty())
        return m_core.publisher.reportStatus("没有可复制的结果");
    m_core.desktop.inserter.copyToClipboard(text);
    m_core.notices.announce("已复制到剪贴板", 1.4s);
}

void ResultDelivery::pasteLastResult()
{
    const QString text = m_core.publisher.state().processedText.trimmed();
    if (text.isEmpty())
        return m_core.publisher.reportStatus("没有可插入的结果");
    // The text is bound into the callback, since the published result may be another one by the
    // time the paste completes.
    m_core.desktop.inserter.pasteText(
        text, m_lifetime.guard(std::bind_front(&ResultDelivery::reportPasteLastResult, this, text)));
}

void ResultDelivery::reportPasteLastResult(const QString& text, PasteOutcome outcome)
{
    // Unlike the paste that ends a dictation, this one leaves the history alone, offers no retry
    // and starts no observation of edits.
    if (!outcome.inserted)
        return m_core.notices.showPasteRefused();
    m_core.publisher.markResultInserted();
    m_core.notices.show(RecordingHUD::Result{.text = text, .inserted = true, .undoAvailable = outcome.undoable},
                        insertedResultTime, "已插入当前 App");
}

void ResultDelivery::undoLastInsertion()
{
    m_core.desktop.inserter.undo(m_lifetime.guard(std::bind_front(&ResultDelivery::reportUndo, this)));
}

// Where no key could be pressed, such as in a terminal, the text is still there: the user must not believe otherwise.
void ResultDelivery::reportUndo(bool sent)
{
    if (!sent) {
        // The published state is not touched here: the text is still inserted, so it must not go
        // back to ready.
        return m_core.notices.show(
            RecordingHUD::Message{L10n::text("当前 App 无法从这里撤销", "Can’t undo in this app from here")},
            cannotUndoTime,
            L10n::text("当前 App 无法从这里撤销，插入的文字仍在原处",
                       "Can’t undo in this app from here. The inserted text is still there."));
    }
    // All that is known is that the key press was sent, which is why the message speaks of a
    // requested undo and not of a completed one.
    m_core.publisher.markResultReady();
    m_core.notices.show(RecordingHUD::Message{"已请求撤销插入"}, 1.8s, "已向当前 App 发送撤销指令");
}

} // namespace tavelin
