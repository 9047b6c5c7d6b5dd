/*
 * Takes a spoken question from transcript to answer in asynchronous steps, with a Question value
 * copied along and filled in on the way. The selection is read first, then the context if the
 * dictation brought none, then the panel opens and the request is sent. The reply is shown in the
 * panel, or pasted over the selection if it is an edit and the selection still stands. Answers and
 * failures both end in conclude, which writes the history; a retry starts again at
 * answerVoiceQuestion with the selection already read.
 */
#include "engine/VoiceQuestions.h"

#include "base/Text.h"
#include "desktop/DesktopServices.h"
#include "engine/EngineCore.h"
#include "engine/EngineLog.h"
#include "engine/LocalFormatting.h"
#include "engine/LocalTextProcessing.h"

#include <QCursor>

namespace tavelin {
namespace {

// A selection of exactly 6000 characters can still be edited; with 6001 the request becomes a
// plain question, whose answer is not pasted.
constexpr qsizetype longestEditableSelection = 6000;

bool isSameApplication(const ActiveAppSnapshot& before, const ActiveAppSnapshot& now)
{
    // An unknown identifier on either side counts as the same application, so only two known and
    // different ones stop a paste.
    return !before.bundleIdentifier || !now.bundleIdentifier || before.bundleIdentifier == now.bundleIdentifier;
}

/// An application that never tells its selection gets the benefit of the doubt; one that told it before does not.
bool isStillSelected(const QString& selection, const std::optional<FocusedTextContext>& before,
                     const std::optional<FocusedTextContext>& now)
{
    if (now && now->selectedText)
        return now->selectedText->trimmed() == selection;
    return !now || !before || !text::nonBlank(before->selectedText);
}

QString localAnswer(const TextTask& task)
{
    return localFallbackResult({.selectedText = task.subject,
                                .rewriteMode = task.settings.preferences.rewriteMode,
                                .targetLanguage = task.settings.preferences.targetLanguage,
                                .action = task.action,
                                .instruction = task.instruction});
}

} // namespace

VoiceQuestions::VoiceQuestions(EngineCore& core, PanelDriver& panel, SelectionAssistant& assistant)
    : m_core(core)
    , m_panel(panel)
    , m_assistant(assistant)
{
}

void VoiceQuestions::beginVoiceQuestion(const Dictation& dictation, const QString& transcript)
{
    const Question question{
        .text = removeFillerWords(transcript),
        .context = dictation.context,
        .recordingTag = format(";voice_question;vad={};samples={}", dictation.segmentCount(), dictation.samples.size()),
    };
    // Tested after the filler words are gone, so a transcript of nothing else ends here, without a
    // request or a history item.
    if (question.text.isEmpty()) {
        const QString message = "没有识别到问题";
        m_core.publisher.markFailed(message);
        return m_core.notices.announce(message, 1.8s);
    }
    m_core.publisher.markAsking(question.text, dictation.activeApp);
    m_core.publisher.reportStatus("正在读取选中文本和上下文");
    m_assistant.readSelection(
        m_lifetime.guard(std::bind_front(&VoiceQuestions::continueVoiceQuestion, this, question)));
}

void VoiceQuestions::continueVoiceQuestion(Question question, const SelectionService::ReadOutcome& read)
{
    if (read) {
        question.selection = *read;
        question.isWholeSelection = true;
    } else {
        // When the read fails, the context from the dictation stands in: its selected text, or
        // else the field's text, or else nothing. Selected text that reaches the context limit may
        // have been cut, and field text was not selected, so neither counts as the whole selection
        // and an edit of it is only shown.
        const FocusedTextContext field = question.context.value_or(FocusedTextContext());
        question.selection = {field.selectedText.value_or(field.text.value_or("")), 0, "focused_context"};
        question.isWholeSelection =
            field.selectedText && text::length(*field.selectedText) < SelectionService::contextTextLimit;
    }
    question.selection.text = question.selection.text.trimmed();

    if (question.context)
        return answerVoiceQuestion(std::move(question));
    // This context goes with the request and serves the later check of the selection, but the
    // selection itself is already settled above.
    m_core.desktop.selection.focusedTextContext(m_lifetime.guard([this, question](FocusReading reading) mutable {
        question.context = std::move(reading.context);
        answerVoiceQuestion(std::move(question));
    }));
}

void VoiceQuestions::answerVoiceQuestion(Question question)
{
    const QString& selection = question.selection.text;
    const bool hasSelection = !selection.isEmpty();
    const bool isEditable = hasSelection && text::length(selection) <= longestEditableSelection;
    // With a selection, that text is the subject and the question is the instruction; without one
    // the question fills both, prefixed in the instruction. A selection within the limit is always
    // sent as a voice edit, and handleAnswer learns from the reply whether it was one.
    question.task = {
        .action = isEditable ? SelectedTextAction::voiceEdit : SelectedTextAction::ask,
        .subject = hasSelection ? selection : question.text,
        .readMethod = question.selection.method + question.recordingTag,
        .readAttempts = question.selection.attempts,
        .instruction = hasSelection ? question.text : directQuestionPrefix + question.text,
        .context = question.context,
    };
    // A retry enters here too, so each attempt gets its own start time and current settings.
    question.task.begin(m_core, m_panel.userApplication());
    m_core.publisher.markAsking(question.text, question.task.settings.activeApp);
    m_core.publisher.reportStatus(hasSelection ? "正在根据选中文本回答问题" : "正在回答语音问题");

    m_core.desktop.selection.selectedTextBounds(
        m_lifetime.guard([this, question](std::optional<QPointF> underSelection) mutable {
            const CentredOnScreen anchor{underSelection.value_or(QCursor::pos())};
            // The ticket must be in the question before send copies it, since the later steps
            // address the panel with it.
            question.ticket = m_assistant.presentSelectedTextPanel(question.task.subject, question.task.action, anchor);
            send(question);
        }));
}

void VoiceQuestions::send(const Question& question)
{
    m_core.hud.hideHUD();
    m_core.cloud.sendWatched(question.task.request(), [this, question](const LLMResult& result) {
        // A quota refusal goes past fail, so the retry and the history item made there are left
        // out.
        if (result)
            handleAnswer(question, *result);
        else if (const auto* refusal = result.error().quotaExceeded())
            m_assistant.reportQuotaExceeded(question.ticket, *refusal);
        else
            fail(question, result.error());
    });
}

void VoiceQuestions::handleAnswer(const Question& question, const LLMResponse& response)
{
    m_core.pendingHUDRetry = nullptr;
    const bool isEdit = question.task.action == SelectedTextAction::voiceEdit && response.resultKind == "edit"
        && !text::isBlank(response.processedText) && question.isWholeSelection;
    if (!isEdit)
        return deliver(question, response, false);

    // The user may have moved on while the model was at work.
    m_core.desktop.selection.focusedTextContext(m_lifetime.guard([this, question, response](const FocusReading& now) {
        // If one check fails, the edited text is shown in the panel and nothing is pasted over the
        // user's text.
        deliver(question, response,
                m_panel.isLatest(question.ticket) && isSameApplication(question.task.settings.activeApp, now.app)
                    && isStillSelected(question.selection.text, question.context, now.context));
    }));
}

void VoiceQuestions::deliver(const Question& question, const LLMResponse& response, bool replacesSelection)
{
    // handleAnswer lets no blank reply through as an edit, so the local substitute is shown but
    // never pasted.
    const QString answer =
        text::isBlank(response.processedText) ? localAnswer(question.task) : response.processedText.trimmed();
    if (replacesSelection) {
        m_panel.replaceSelection(
            answer, m_lifetime.guard(std::bind_front(&VoiceQuestions::handleVoiceEditPaste, this, answer)));
    } else {
        m_panel.showResult(question.ticket, answer);
    }
    conclude(question, answer, response);
}

void VoiceQuestions::fail(const Question& question, const LLMError& error)
{
    Question again = question;
    // Lands before the recording tag: "focused_context" becomes
    // "focused_context;retry;voice_question;…", and each further retry adds another ";retry".
    again.selection.method += ";retry";
    m_core.pendingHUDRetry = m_lifetime.guard([this, again] { answerVoiceQuestion(again); });
    m_panel.showFailure(question.ticket, error.description(), m_core.pendingHUDRetry);
    engineLog("voice question failed: {}", error.description());
    conclude(question, {}, std::unexpected(error));
}

void VoiceQuestions::conclude(const Question& question, const QString& answer, const LLMResult& result)
{
    QString rawText = "语音问题：" + question.text;
    if (!question.selection.text.isEmpty())
        rawText += "\n\n选中文本：" + question.selection.text;
    DictationHistoryItem item = question.task.historyItem(m_core, rawText, answer, result);
    item.selectedTextAction = SelectedTextAction::ask;
    m_core.history.add(item);

    // Not inserted, even for an edit: the outcome of its paste goes separately to
    // handleVoiceEditPaste.
    m_core.publisher.markResultDelivered(question.text, answer, false, item.errorMessage);
    m_core.publisher.reportTranscript(answer);
    m_core.hud.hideHUD();
    m_core.notices.playCue(Cue::done);
    m_core.publisher.reportStatus(result ? "语音提问已生成结果" : "语音提问失败，可重试");
}

void VoiceQuestions::handleVoiceEditPaste(const QString& answer, PasteOutcome outcome)
{
    if (!outcome.inserted)
        return m_core.notices.showPasteRefused();
    m_core.notices.playCue(Cue::done);
    m_core.notices.show(RecordingHUD::Result{.text = answer, .inserted = true, .undoAvailable = outcome.undoable}, 1.5s,
                        "已按语音指令替换选中文本");
}

} // namespace tavelin
