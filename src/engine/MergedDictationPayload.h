// How the backend is to process a recording that it recognises and processes in one call.
#pragma once

#include "base/JsonFields.h"
#include "model/DictionaryEntry.h"
#include "model/Enumerations.h"
#include "model/FocusedTextContext.h"

#include <optional>
#include <vector>

namespace tavelin {

struct MergedDictationPayload {
    RewriteMode rewriteMode = RewriteMode::natural;
    QString languageVariant;
    QString interfaceLanguage;
    ActiveAppSnapshot activeApp;
    std::optional<QString> appToneInstruction;
    std::vector<DictionaryEntry> dictionaryTerms;
    std::optional<FocusedTextContext> focusedTextContext;
    bool skipLLMIfShort = true;

    static constexpr auto jsonFields()
    {
        using T = MergedDictationPayload;
        return json::Fields{
            json::field("rewriteMode", &T::rewriteMode),
            json::field("languageVariant", &T::languageVariant),
            json::field("interfaceLanguage", &T::interfaceLanguage),
            json::field("activeApp", &T::activeApp),
            json::field("appToneInstruction", &T::appToneInstruction),
            json::field("dictionaryTerms", &T::dictionaryTerms),
            json::field("focusedTextContext", &T::focusedTextContext),
            json::field("skipLLMIfShort", &T::skipLLMIfShort),
        };
    }
};

} // namespace tavelin
