// Acts on the text selected in the user's application, and carries on the conversation in the result panel: its
// follow-up questions, its modes and its retries.
#pragma once

#include "desktop/SelectionService.h"
#include "engine/PanelDriver.h"
#include "engine/TextTask.h"

namespace tavelin {

class SelectionAssistant {
public:
    SelectionAssistant(EngineCore& core, PanelDriver& panel);

    void startSelectedTextAction(SelectedTextAction action, std::optional<QString> instruction);

    /// Voice questions share these three.
    void readSelection(Callback<SelectionService::ReadOutcome> completion);
    PanelDriver::Ticket presentSelectedTextPanel(const QString& sourceText, SelectedTextAction action,
                                                 const PanelAnchor& anchor);
    void reportQuotaExceeded(PanelDriver::Ticket ticket, const OrvelServerError::QuotaExceeded& refusal);

private:
    using Ticket = PanelDriver::Ticket;

    /// Tells the user when it is a translation and no target is set.
    bool lacksTranslationTarget(SelectedTextAction action);
    void continueSelectedTextAction(const SelectionService::ReadOutcome& read, TextTask task, QPointF anchor);
    void runSelectedTextAction(TextTask task, Ticket ticket);
    void send(const TextTask& task, Ticket ticket);
    void deliver(const TextTask& task, Ticket ticket, const LLMResponse& response);
    void fail(const TextTask& task, Ticket ticket, const LLMError& error);
    void retrySelectedTextAction(TextTask task, Ticket failed);

    void askPanelFollowUp(const QString& sourceText, const QString& question);
    void switchPanelMode(const QString& sourceText, SelectedTextPanelMode mode);

    EngineCore& m_core;
    PanelDriver& m_panel;
    Lifetime m_lifetime;
};

} // namespace tavelin
