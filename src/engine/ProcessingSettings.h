// The user's settings as they apply to one application at one moment: what a request is made from, and what the
// history records of it.
#pragma once

#include "model/AppToneProfile.h"
#include "model/DictationMetadata.h"
#include "model/DictionaryEntry.h"
#include "model/FocusedTextContext.h"
#include "model/LLMRequest.h"
#include "model/UserPreferences.h"

#include <optional>
#include <vector>

namespace tavelin {

class OrvelLocalStore;

struct ProcessingSettings {
    ActiveAppSnapshot activeApp;
    UserPreferences preferences;
    std::optional<AppToneProfile> toneProfile;
    /// As much of the dictionary as a request carries.
    std::vector<DictionaryEntry> dictionary;

    static ProcessingSettings load(const OrvelLocalStore& store, const ActiveAppSnapshot& app);

    /// The tone profile's mode, else the preferred one.
    RewriteMode dictationMode() const;
    std::optional<QString> toneInstruction() const;

    /// A request with everything but its texts, its selected-text action and its context.
    LLMRequest request(LLMAction action, RewriteMode mode) const;
    /// The dictionary is matched against the text.
    DictationModeMetadata modeMetadata(RewriteMode mode, const QString& text) const;
};

} // namespace tavelin
