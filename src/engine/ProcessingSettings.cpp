/*
 * Gathers what the store knows about one application into a plain value, then derives requests and
 * history records from that value. load reads the store; the other methods read the loaded members
 * alone, so a request and the record made from the same object agree even if the user changes a
 * setting in between. An app tone profile, when there is one, takes precedence over the general
 * rewrite mode.
 */
#include "engine/ProcessingSettings.h"

#include "engine/LocalTextProcessing.h"
#include "model/OrvelLocalStore.h"
#include "model/OutputLanguage.h"

namespace tavelin {
namespace {

constexpr int promptTermLimit = 80;
constexpr std::size_t recordedMatchLimit = 20;

} // namespace

ProcessingSettings ProcessingSettings::load(const OrvelLocalStore& store, const ActiveAppSnapshot& app)
{
    // The values fill the struct in the order of its member declarations, so reordering the
    // members means reordering this list.
    return {app, store.preferences(), store.toneProfile(app), store.promptDictionaryEntries(promptTermLimit)};
}

RewriteMode ProcessingSettings::dictationMode() const
{
    return toneProfile ? toneProfile->rewriteMode : preferences.rewriteMode;
}

std::optional<QString> ProcessingSettings::toneInstruction() const
{
    return toneProfile ? std::optional(toneProfile->instruction) : std::nullopt;
}

LLMRequest ProcessingSettings::request(LLMAction action, RewriteMode mode) const
{
    return {
        .action = action,
        .targetLanguage = preferences.targetLanguage,
        .interfaceLanguage = preferences.interfaceLanguage,
        .languageVariant = preferences.languageVariant,
        .rewriteMode = mode,
        .activeApp = activeApp,
        .dictionaryTerms = dictionary,
        .appToneInstruction = toneInstruction(),
    };
}

DictationModeMetadata ProcessingSettings::modeMetadata(RewriteMode mode, const QString& text) const
{
    // The mode is the one actually used, which may differ from the profile's own mode recorded
    // below. The term count covers the loaded entries, not the whole dictionary, while the
    // recorded matches are capped separately at 20.
    DictationModeMetadata metadata{
        .rewriteMode = mode,
        .targetLanguage = canonicalOutputLanguage(preferences.targetLanguage),
        .appToneInstruction = toneInstruction(),
        .dictionaryTermCount = std::ssize(dictionary),
        .dictionaryMatches = matchingDictionaryTerms(text, dictionary, recordedMatchLimit),
        .cloudAIEnabled = preferences.cloudAIEnabled,
        .syncEnabled = preferences.syncEnabled,
        .historyRetention = preferences.historyRetention,
        .voiceInputSensitivity = preferences.voiceInputSensitivity,
    };
    if (toneProfile) {
        metadata.appToneAppName = toneProfile->appName;
        metadata.appToneBundleIdentifier = toneProfile->bundleIdentifier;
        metadata.appToneRewriteMode = toneProfile->rewriteMode;
    }
    return metadata;
}

} // namespace tavelin
