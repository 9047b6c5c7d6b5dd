#include "engine/PanelDriver.h"

#include "desktop/DesktopServices.h"
#include "engine/BlockTranslator.h"
#include "engine/EngineCore.h"
#include "model/DesignTokens.h"

namespace tavelin {
namespace {

SelectedTextPanelAction asPrimary(SelectedTextPanelAction action)
{
    action.primary = true;
    return action;
}

} // namespace

PanelDriver::PanelDriver(EngineCore& core)
    : m_core(core)
    , m_speaker(core.speechSynthesizer, core.soundServer, core.scheduler)
    , m_toast(core.scheduler)
    , m_controller(core.scheduler, core.desktop.platform)
{
}

ActiveAppSnapshot PanelDriver::userApplication() const
{
    return m_controller.hasKeyboard() ? m_applicationAtPresentation : m_core.desktop.selection.activeAppSnapshot();
}

PanelDriver::Ticket PanelDriver::present(std::shared_ptr<SelectedTextPanelModel> model, const PanelAnchor& anchor)
{
    m_applicationAtPresentation = userApplication();
    m_model = std::move(model);
    m_controller.present(m_model, anchor);
    return nextTicket();
}

PanelDriver::Ticket PanelDriver::showLoading(const QString& loadingText)
{
    m_model->isLoading.set(true);
    m_model->errorText.set(std::nullopt);
    m_model->bulletPoints.set(std::nullopt);
    m_model->loadingText.set(loadingText);
    m_model->actions.set(makeResultPanelActions({}));
    m_controller.refitToContent();
    return nextTicket();
}

PanelDriver::Ticket PanelDriver::nextTicket()
{
    return m_latest = Ticket{std::to_underlying(m_latest) + 1};
}

void PanelDriver::showResult(Ticket ticket, const QString& text, std::optional<QStringList> bulletPoints)
{
    if (!isLatest(ticket))
        return;
    m_model->bulletPoints.set(std::move(bulletPoints));
    m_model->resultText.set(text);
    finishLoading(std::nullopt, makeResultPanelActions(text));
}

void PanelDriver::showScreenshotTranslation(Ticket ticket, const TranslatedBlocks& translation)
{
    if (!isLatest(ticket))
        return;
    m_model->applyScreenshotBlocks(translation.blocks);
    m_model->resultText.set(translation.text);
    finishLoading(std::nullopt, makeTranslationPanelActions(translation.text, m_model->sourceText().value_or("")));
}

void PanelDriver::showFailure(Ticket ticket, const QString& message, const Callback<>& retry)
{
    if (!isLatest(ticket))
        return;
    Actions actions;
    if (retry)
        actions.push_back({.label = "重试", .primary = true, .handler = retry});
    actions.push_back({.label = "关闭", .handler = m_lifetime.guard([this] { m_controller.close(); })});
    finishLoading(message, std::move(actions));
}

void PanelDriver::finishLoading(std::optional<QString> errorText, Actions actions)
{
    m_model->isLoading.set(false);
    m_model->errorText.set(std::move(errorText));
    m_model->actions.set(std::move(actions));
    m_controller.refitToContent();
}

void PanelDriver::replaceSelection(const QString& text, Callback<PasteOutcome> completion)
{
    m_controller.close(
        [this, text, completion = std::move(completion)] { m_core.desktop.inserter.pasteText(text, completion); });
}

PanelDriver::Actions PanelDriver::makeResultPanelActions(const QString& text)
{
    return {asPrimary(action("替换选中", &PanelDriver::replaceAndConfirm, text)),
            action("复制", &PanelDriver::copy, text), action("朗读", &PanelDriver::readAloud, text)};
}

PanelDriver::Actions PanelDriver::makeTranslationPanelActions(const QString& translation, const QString& sourceText)
{
    return {asPrimary(action("复制译文", &PanelDriver::copy, translation)),
            action("复制原文", &PanelDriver::copy, sourceText), action("朗读", &PanelDriver::readAloud, translation)};
}

SelectedTextPanelAction PanelDriver::action(const QString& label, TextHandler handler, const QString& text)
{
    if (text.isEmpty())
        return {.label = label, .disabled = true};
    return {.label = label, .handler = m_lifetime.guard(std::bind_front(handler, this, text))};
}

void PanelDriver::replaceAndConfirm(const QString& text)
{
    replaceSelection(text, m_lifetime.guard([this](PasteOutcome outcome) {
        if (outcome.inserted)
            m_toast.show("已插入", "checkmark", DesignTokens::success);
    }));
}

void PanelDriver::copy(const QString& text)
{
    m_core.desktop.inserter.copyToClipboard(text);
    m_controller.close();
    m_toast.show("已复制", "doc.on.doc", DesignTokens::ink);
}

void PanelDriver::readAloud(const QString& text)
{
    m_speaker.speak(text);
}

} // namespace tavelin
