// Answers a spoken question in the result panel, or carries out a spoken edit on the selected text.
#pragma once

#include "desktop/TextInserter.h"
#include "engine/Dictation.h"
#include "engine/SelectionAssistant.h"

namespace tavelin {

class VoiceQuestions {
public:
    VoiceQuestions(EngineCore& core, PanelDriver& panel, SelectionAssistant& assistant);

    void beginVoiceQuestion(const Dictation& dictation, const QString& transcript);

private:
    struct Question {
        QString text;
        std::optional<FocusedTextContext> context;
        QString recordingTag; ///< Follows the read method in the history.

        SelectionService::ReadResult selection;
        /// The text is all that is selected, so that a paste would replace exactly it.
        bool isWholeSelection = false;

        TextTask task;
        PanelDriver::Ticket ticket{};
    };

    void continueVoiceQuestion(Question question, const SelectionService::ReadOutcome& read);
    void answerVoiceQuestion(Question question);
    void send(const Question& question);
    void handleAnswer(const Question& question, const LLMResponse& response);
    void deliver(const Question& question, const LLMResponse& response, bool replacesSelection);
    void fail(const Question& question, const LLMError& error);
    void conclude(const Question& question, const QString& answer, const LLMResult& result);
    void handleVoiceEditPaste(const QString& answer, PasteOutcome outcome);

    EngineCore& m_core;
    PanelDriver& m_panel;
    SelectionAssistant& m_assistant;
    Lifetime m_lifetime;
};

} // namespace tavelin
