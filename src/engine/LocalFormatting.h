// Rule-based stand-ins for a language model's result, for when the cloud gave none.
#pragma once

#include "model/Enumerations.h"

#include <QString>

#include <optional>

namespace tavelin {

/// Begins the instruction of a voice question that is not about a selection.
inline constexpr auto directQuestionPrefix = "直接回答这个语音问题：";

/// What the request to the language model carried.
struct LocalFallbackInput {
    QString rawText;
    std::optional<QString> selectedText; ///< Takes the place of the raw text, unless it is empty.
    RewriteMode rewriteMode = RewriteMode::natural; ///< Used only without an action.
    std::optional<QString> targetLanguage;
    std::optional<SelectedTextAction> action;
    std::optional<QString> instruction;
};

/// Empty when nothing is left of the text once its filler words are gone.
QString localFallbackResult(const LocalFallbackInput& input);

} // namespace tavelin
