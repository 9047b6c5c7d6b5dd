// The body of a request to one of the backend's language-model functions.
#pragma once

#include "base/Enum.h"
#include "base/JsonFields.h"
#include "model/DictionaryEntry.h"
#include "model/Enumerations.h"
#include "model/FocusedTextContext.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavelin {

/// The raw value is the name of the backend function.
enum class LLMAction { processDictation, translateText, selectedTextAction, recognizeSpeech, recognizeAndProcess };
constexpr auto rawValues(LLMAction)
{
    return std::array{"process-dictation", "translate-text", "selected-text-action", "recognize-speech",
                      "recognize-and-process"};
}

enum class TranslationContext { screenshotBlock, screenshotParagraph, screenshotBatch };
constexpr auto rawValues(TranslationContext)
{
    return std::array{"screenshot-block", "screenshot-paragraph", "screenshot-batch"};
}

struct LLMTranslationBlock {
    enum class Kind { label, paragraph };
    friend constexpr auto rawValues(Kind) { return std::array{"label", "paragraph"}; }

    QString text;
    Kind kind = Kind::label;

    bool operator==(const LLMTranslationBlock&) const = default;

    static constexpr auto jsonFields()
    {
        using T = LLMTranslationBlock;
        return json::Fields{
            json::field("text", &T::text),
            json::field("kind", &T::kind),
        };
    }
};

struct LLMRequest {
    LLMAction action = LLMAction::processDictation;
    QString rawText;
    std::optional<QString> selectedText;
    std::optional<QString> targetLanguage;
    std::optional<QString> interfaceLanguage;
    std::optional<QString> languageVariant;
    RewriteMode rewriteMode = RewriteMode::natural;
    ActiveAppSnapshot activeApp;
    std::vector<DictionaryEntry> dictionaryTerms;
    std::optional<SelectedTextAction> selectedTextAction;
    std::optional<QString> selectedTextInstruction;
    std::optional<QString> appToneInstruction;
    std::optional<FocusedTextContext> focusedTextContext;
    std::optional<TranslationContext> translationContext;
    std::optional<std::vector<LLMTranslationBlock>> blocks;

    bool operator==(const LLMRequest&) const = default;

    static constexpr auto jsonFields()
    {
        using T = LLMRequest;
        return json::Fields{
            json::field("action", &T::action),
            json::field("rawText", &T::rawText),
            json::field("selectedText", &T::selectedText),
            json::field("targetLanguage", &T::targetLanguage),
            json::field("interfaceLanguage", &T::interfaceLanguage),
            json::field("languageVariant", &T::languageVariant),
            json::field("rewriteMode", &T::rewriteMode),
            json::field("activeApp", &T::activeApp),
            json::field("dictionaryTerms", &T::dictionaryTerms),
            json::field("selectedTextAction", &T::selectedTextAction),
            json::field("selectedTextInstruction", &T::selectedTextInstruction),
            json::field("appToneInstruction", &T::appToneInstruction),
            json::field("focusedTextContext", &T::focusedTextContext),
            json::field("translationContext", &T::translationContext),
            json::field("blocks", &T::blocks),
        };
    }
};

} // namespace tavelin
