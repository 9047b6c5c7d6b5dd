// The circumstances of one request about selected, spoken or recognised text, and its record in the history.
#pragma once

#include "backend/LLMClient.h"
#include "engine/ProcessingSettings.h"
#include "model/DictationHistoryItem.h"

namespace tavelin {

struct EngineCore;

struct TextTask {
    SelectedTextAction action = SelectedTextAction::translate;
    QString subject; ///< The text to act on.
    QString readMethod; ///< How the subject was obtained, for the history.
    int readAttempts = 1;
    std::optional<QString> instruction;
    std::optional<FocusedTextContext> context;

    ProcessingSettings settings;
    Date startedAt;

    /// Takes the time, and the settings for that application as they are now.
    void begin(const EngineCore& core, const ActiveAppSnapshot& app);

    LLMRequest request() const;

    /// The item of a completed task.
    DictationHistoryItem historyItem(const EngineCore& core, const QString& rawText,
                                     const QString& processedText) const;
    DictationHistoryItem historyItem(const EngineCore& core, const QString& rawText, const QString& processedText,
                                     const LLMResult& result) const;
};

} // namespace tavelin
