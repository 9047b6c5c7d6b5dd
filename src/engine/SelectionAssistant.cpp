/*
 * Puts text selected in another application through a model action and shows the answer in a
 * panel. The steps are asynchronous: the selection is read, the panel opens, the context of the
 * focused field is fetched, and the request is sent; its outcome is delivered, reported as an
 * exhausted quota, or kept for a retry. Retries and mode switches enter this chain again at
 * runSelectedTextAction(), while follow-up questions send their own request and change only the
 * panel. Task and ticket are handed on by value, so a late answer still knows which panel state it
 * was meant for.
 */
#include "engine/SelectionAssistant.h"

#include "backend/QuotaService.h"
#include "base/Text.h"
#include "desktop/DesktopServices.h"
#include "desktop/ShortcutLabels.h"
#include "engine/EngineCore.h"
#include "engine/QuotaNotice.h"
#include "engine/SummaryBulletPoints.h"
#include "model/OrvelLocalStore.h"

#include <QCursor>

namespace tavelin {
namespace {

constexpr int selectionReadAttempts = 3;

QString selectedTextActionLabel(SelectedTextAction action, const QString& targetLanguage)
{
    switch (action) {
    case SelectedTextAction::shorten: return "缩短";
    case SelectedTextAction::expand: return "扩写";
    case SelectedTextAction::changeTone: return "换语气";
    case SelectedTextAction::translate: return "翻译 → " + targetLanguage;
    case SelectedTextAction::summarize: return "总结";
    case SelectedTextAction::explain: return "解释";
    case SelectedTextAction::ask: return "随便问";
    case SelectedTextAction::voiceEdit: return "语音编辑";
    }
    // The switch has no default, so a compiler can warn when an action is added without a label.
    // Reaching this point would be undefined behaviour.
    std::unreachable();
}

std::optional<QString> hintFor(SelectedTextAction action)
{
    return action == SelectedTextAction::summarize ? std::optional<QString>("要点提炼") : std::nullopt;
}

// The panel has fewer modes than there are actions: shorten, expand, changeTone and explain share
// the translate mode through the default.
SelectedTextPanelMode modeFor(SelectedTextAction action)
{
    switch (action) {
    case SelectedTextAction::summarize: return SelectedTextPanelMode::summarize;
    case SelectedTextAction::ask:
    case SelectedTextAction::voiceEdit: return SelectedTextPanelMode::ask;
    default: return SelectedTextPanelMode::translate;
    }
}

// What choosing a mode in the panel starts, and the text shown until the answer arrives.
struct ModeSwitch {
    SelectedTextAction action;
    const char* loadingText;
};

// Not the inverse of modeFor(): a panel opened by voiceEdit is in ask mode, and choosing ask runs
// the plain ask action.
ModeSwitch switchTo(SelectedTextPanelMode mode)
{
    switch (mode) {
    case SelectedTextPanelMode::translate: return {SelectedTextAction::translate, "正在翻译…"};
    case SelectedTextPanelMode::summarize: return {SelectedTextAction::summarize, "正在总结…"};
    case SelectedTextPanelMode::ask: return {SelectedTextAction::ask, "正在思考…"};
    }
    std::unreachable();
}

// The source and the previous answer go under headings of their own, separated by a blank line,
// and an empty one is left out. The question is not part of that context, because the caller sends
// it as the instruction; it stands in as the subject only when both are empty.
QString followUpContext(const QString& sourceText, const QString& previousAnswer, const QString& question)
{
    QStringList parts;
    if (!sourceText.isEmpty())
        parts.append("原文/上下文：\n" + sourceText);
    if (!previousAnswer.isEmpty())
        parts.append("上一次回答：\n" + previousAnswer);
    return parts.isEmpty() ? question : parts.join("\n\n");
}

} // namespace

SelectionAssistant::SelectionAssistant(EngineCore& core, PanelDriver& panel)
    : m_core(core)
    , m_panel(panel)
{
}

void SelectionAssistant::startSelectedTextAction(SelectedTextAction action, std::optional<QString> instruction)
{
    if (m_core.publisher.isRecording()) {
        // The label is looked up from the current shortcuts, so the hint names the keys the user
        // has chosen.
        const QString label = shortcutLabel(m_core.store.loadGlobalShortcutChoices().translateSelection);
        return m_core.notices.show(
            RecordingHUD::Guidance{"切换到翻译模式", RecordingHUD::translateAfterDictationHint(label)}, 3.2s,
            "先完成当前听写，再使用选中文本翻译");
    }
    m_core.cloud.checkServiceHealth();
    // Set before the read begins, so that the wait already shows as processing and an earlier
    // error is gone.
    m_core.publisher.updateState([](OrvelUIState& state) {
        state.recordingState = OrvelRecordingState::Processing{};
        state.lastError.reset();
    });
    m_core.publisher.reportStatus("正在读取选中文本");
    // The pointer's position is taken now, not when the text arrives: reading takes time, and the
    // panel should open where the user asked for it.
    readSelection([this, task = TextTask{.action = action, .instruction = std::move(instruction)},
                   anchor = QCursor::pos()](const auto& read) { continueSelectedTextAction(read, task, anchor); });
}

void SelectionAssistant::readSelection(Callback<SelectionService::ReadOutcome> completion)
{
    m_core.desktop.selection.copySelectedText(1, selectionReadAttempts, m_lifetime.guard(std::move(completion)));
}

PanelDriver::Ticket SelectionAssistant::presentSelectedTextPanel(const QString& sourceText, SelectedTextAction action,
                                                                 const PanelAnchor& anchor)
{
    const QString title = selectedTextActionLabel(action, m_core.store.preferences().targetLanguage);
    auto model = std::make_shared<SelectedTextPanelModel>(modeFor(action), title, hintFor(action), true);
    model->sourceText.set(sourceText);
    // Other actions keep the loading text that the model starts with.
    if (action == SelectedTextAction::translate)
        model->loadingText.set(switchTo(SelectedTextPanelMode::translate).loadingText);
    model->actions.set(m_panel.makeResultPanelActions({}));
    // Both handlers are bound to the original selection. After several answers or mode switches
    // they still work on that text and not on the latest answer.
    model->onAskFollowUp = m_lifetime.guard(std::bind_front(&SelectionAssistant::askPanelFollowUp, this, sourceText));
    model->onSwitchMode = m_lifetime.guard(std::bind_front(&SelectionAssistant::switchPanelMode, this, sourceText));
    return m_panel.present(std::move(model), anchor);
}

void SelectionAssistant::reportQuotaExceeded(Ticket ticket, const OrvelServerError::QuotaExceeded& refusal)
{
    const QuotaNotice quota = QuotaNotice::of(refusal);
    // The panel gets the explanation with or without an account, but no retry button, and the
    // refusal is not added to the history.
    m_panel.showFailure(ticket, quota.panelText());
    if (quota.isAnonymous)
        m_core.notices.showQuotaSignInPrompt(quota);
    m_core.quotaService.refresh();
}

// Shows the notice itself, so a caller that gets true has only to return. A target of nothing but
// spaces counts as missing; actions other than translate never lack one.
bool SelectionAssistant::lacksTranslationTarget(SelectedTextAction action)
{
    if (action != SelectedTextAction::translate || !text::isBlank(m_core.store.preferences().targetLanguage))
        return false;
    m_core.notices.showTranslationTargetMissing();
    return true;
}

void SelectionAssistant::continueSelectedTextAction(const SelectionService::ReadOutcome& read, TextTask task,
                                                    QPointF anchor)
{
    if (!read) {
        // The precise reason goes into the published state, while the notice says only that
        // nothing was selected.
        m_core.publisher.markFailed(read.error());
        return m_core.notices.show(RecordingHUD::Message{"没有选中文本"}, 1.8s, "没有读取到选中文本");
    }
    if (lacksTranslationTarget(task.action))
        return;
    task.subject = read->text;
    task.readMethod = read->method;
    task.readAttempts = read->attempts;
    // The panel opens before the context is fetched and the request is sent, so there is a ticket
    // for every outcome that follows.
    runSelectedTextAction(task, presentSelectedTextPanel(task.subject, task.action, UnderPoint{anchor}));
}

void SelectionAssistant::runSelectedTextAction(TextTask task, Ticket ticket)
{
    task.begin(m_core, m_panel.userApplication());
    // The context arrives in a callback, so the request cannot be built until then. The lambda is
    // mutable because it completes its own copy of the task before sending it.
    m_core.desktop.selection.focusedTextContext(
        m_lifetime.guard([this, task = std::move(task), ticket](FocusReading reading) mutable {
            task.context = std::move(reading.context);
            send(task, ticket);
        }));
}

void SelectionAssistant::send(const TextTask& task, Ticket ticket)
{
    m_core.publisher.markAsking(task.subject, task.settings.activeApp);
    m_core.publisher.reportStatus(task.action == SelectedTextAction::translate
                                      ? "正在翻译为" + task.settings.preferences.targetLanguage
                                      : "正在处理选中文本");
    m_core.cloud.sendWatched(task.request(), [this, task, ticket](const LLMResult& result) {
        if (result)
            deliver(task, ticket, *result);
        else if (const auto* refusal = result.error().quotaExceeded())
            reportQuotaExceeded(ticket, *refusal);
        else
            fail(task, ticket, result.error());
    });
}

void SelectionAssistant::deliver(const TextTask& task, Ticket ticket, const LLMResponse& response)
{
    // A blank answer is replaced by the source text. If "Hello" is answered with spaces, the
    // history, the published result and the panel all get "Hello".
    const QString result = text::nonBlank(response.processedText).value_or(task.subject);
    m_core.history.add(task.historyItem(m_core, task.subject, result, response));
    m_core.publisher.markResultDelivered(task.subject, result, false, std::nullopt);
    m_core.publisher.reportTranscript(result);
    const bool isSummary = task.action == SelectedTextAction::summarize;
    // Bullet points are extracted for summaries alone; other actions pass none.
    m_panel.showResult(ticket, result, isSummary ? summaryBulletPoints(result) : std::nullopt);
    m_core.publisher.reportStatus("选中文本已处理");
}

void SelectionAssistant::fail(const TextTask& task, Ticket ticket, const LLMError& error)
{
    // The source text stands in for the missing result, next to the error, so the entry keeps what
    // the user had selected.
    m_core.history.add(task.historyItem(m_core, task.subject, task.subject, std::unexpected(error)));
    m_core.publisher.updateState([&](OrvelUIState& state) {
        state.processedText.clear();
        state.recordingState = OrvelRecordingState::Failed{error.description()};
        state.lastError = error.description();
    });
    // Stored before it is passed on, so the HUD and the panel's button run the same retry. A later
    // failure overwrites it.
    m_core.pendingHUDRetry = m_lifetime.guard([this, task, ticket] { retrySelectedTextAction(task, ticket); });
    m_panel.showFailure(ticket, error.description(), m_core.pendingHUDRetry);
    m_core.publisher.reportStatus("AI 处理失败，可重试");
}

void SelectionAssistant::retrySelectedTextAction(TextTask task, Ticket failed)
{
    // The suffix accumulates, since a failed retry keeps the altered task: "copy_shortcut" becomes
    // "copy_shortcut;retry" and then "copy_shortcut;retry;retry".
    task.readMethod += ";retry";
    // A panel that has moved on stays as it is.
    runSelectedTextAction(std::move(task),
                          m_panel.isLatest(failed) ? m_panel.showLoading(m_panel.model().loadingText()) : failed);
}

void SelectionAssistant::askPanelFollowUp(const QString& sourceText, const QString& question)
{
    if (text::isBlank(question))
        return;
    // The previous answer has to be read here, before showLoading() below changes the panel.
    TextTask task{.action = SelectedTextAction::ask,
                  .subject = followUpContext(sourceText, m_panel.model().resultText(), question.trimmed()),
                  .instruction = question};
    task.begin(m_core, m_panel.userApplication());
    // The ticket is taken while the lambda is being created, so the loading text appears at once
    // and not when the answer comes.
    const auto show = [this, ticket = m_panel.showLoading("正在追问…")](const LLMResult& result) {
        if (result)
            m_panel.showResult(ticket, text::nonBlank(result->processedText).value_or("（没有生成回答）"));
        else
            m_panel.showFailure(ticket, result.error().description());
    };
    // Goes straight to the client and not through send(): a follow-up adds nothing to the history
    // and leaves the published result as it is.
    m_core.llmClient.sendLLMRequest(task.request(), m_lifetime.guard(show));
}

void SelectionAssistant::switchPanelMode(const QString& sourceText, SelectedTextPanelMode mode)
{
    SelectedTextPanelModel& model = m_panel.model();
    const auto [action, loadingText] = switchTo(mode);
    // Checked before the model is changed, so choosing the current mode, or translation without a
    // target, leaves the panel as it was.
    if (model.mode() == mode || lacksTranslationTarget(action))
        return;
    model.mode.set(mode);
    model.modeTitle.set(selectedTextActionLabel(action, m_core.store.preferences().targetLanguage));
    model.hint.set(hintFor(action));
    // Without this a follow-up asked before the new answer arrives would quote the old mode's
    // answer as the previous one.
    model.resultText.set({});
    // The selection is not read again. The new task starts from the text bound when the panel was
    // opened, and its ticket comes from the new loading state.
    runSelectedTextAction({.action = action, .subject = sourceText, .readMethod = "copy_shortcut"},
                          m_panel.showLoading(loadingText));
    m_panel.controller().releaseKeyboard(); // The follow-up field that had it is gone.
}

} // namespace tavelin
