// Fills the floating result panel, and gives it its buttons.
//
// Answers may arrive after the panel has moved on to another text, mode or question. So each request holds a ticket,
// and only the latest ticket can write.
#pragma once

#include "audio/SpeechSpeaker.h"
#include "desktop/TextInserter.h"
#include "hud/InsertionToast.h"
#include "model/FocusedTextContext.h"
#include "screen/SelectedTextPanelController.h"
#include "screen/SelectedTextPanelModel.h"

namespace tavelin {

struct EngineCore;
struct TranslatedBlocks;

class PanelDriver {
public:
    enum class Ticket : quint64 {};
    using Actions = std::vector<SelectedTextPanelAction>;

    explicit PanelDriver(EngineCore& core);

    SelectedTextPanelController& controller() { return m_controller; }
    InsertionToast& toast() { return m_toast; }
    bool isVisible() const { return m_controller.isVisible(); }
    /// Of the panel presented last, which outlives its closing. Only after a presentation.
    SelectedTextPanelModel& model() { return *m_model; }

    /// The frontmost application, or the one that the panel has taken the keyboard from.
    ActiveAppSnapshot userApplication() const;

    Ticket present(std::shared_ptr<SelectedTextPanelModel> model, const PanelAnchor& anchor);
    /// Puts the panel back into its loading state, for another request.
    Ticket showLoading(const QString& loadingText);
    bool isLatest(Ticket ticket) const { return ticket == m_latest; }

    void showResult(Ticket ticket, const QString& text, std::optional<QStringList> bulletPoints = std::nullopt);
    void showScreenshotTranslation(Ticket ticket, const TranslatedBlocks& translation);
    void showFailure(Ticket ticket, const QString& message, const Callback<>& retry = nullptr);

    /// Closes the panel and, once the user's application has the keyboard again, pastes over its selection.
    void replaceSelection(const QString& text, Callback<PasteOutcome> completion);

    /// A button whose text is empty is disabled, so an empty text gives the buttons of the loading state.
    Actions makeResultPanelActions(const QString& text);
    Actions makeTranslationPanelActions(const QString& translation, const QString& sourceText);

private:
    using TextHandler = void (PanelDriver::*)(const QString&);

    Ticket nextTicket();
    void finishLoading(std::optional<QString> errorText, Actions actions);
    SelectedTextPanelAction action(const QString& label, TextHandler handler, const QString& text);
    void replaceAndConfirm(const QString& text);
    void copy(const QString& text);
    void readAloud(const QString& text);

    EngineCore& m_core;
    SpeechSpeaker m_speaker;
    InsertionToast m_toast;
    SelectedTextPanelController m_controller;
    std::shared_ptr<SelectedTextPanelModel> m_model;
    ActiveAppSnapshot m_applicationAtPresentation;
    Ticket m_latest{};
    Lifetime m_lifetime;
};

} // namespace tavelin
