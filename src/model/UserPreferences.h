// Every setting of the user in one record. A default-constructed record holds the defaults.
#pragma once

#include "base/Date.h"
#include "base/JsonFields.h"
#include "model/Enumerations.h"
#include "model/OutputLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavelin {

/// The microphone id that follows the system's default input.
inline constexpr auto defaultMicrophoneID = "default";

// A plain value record: the initialisers are the defaults, and jsonFields pairs each member with
// its key. A new setting needs both a member and a line in that list, or the JSON mapping passes
// over it. Normalising is a separate step that touches only the four output-language members.
struct UserPreferences {
    RewriteMode rewriteMode = RewriteMode::natural;
    QString targetLanguage = OutputLanguage::simplifiedChinese; ///< Of translations.
    // The id and the name are separate settings with separate defaults; a change of microphone has
    // to set both to keep them in step.
    QString selectedMicrophoneID = defaultMicrophoneID;
    QString selectedMicrophoneName = "自动检测";
    bool cloudAIEnabled = true;
    bool syncEnabled = true;
    // The history store reads this as an age limit. Even "forever" leaves its cap of 200 items in
    // force, while "never" makes pruning clear the whole history.
    HistoryRetention historyRetention = HistoryRetention::forever;
    bool launchAtLogin = false;
    bool showInDock = false;
    bool desktopHUDHintsEnabled = true;
    bool interactionSoundsEnabled = true;
    bool muteAudioWhenDictating = false;
    VoiceInputSensitivity voiceInputSensitivity = VoiceInputSensitivity::normal;
    // No value is distinct from an empty string here, as in the other optional texts.
    std::optional<QString> inviteCode;
    // Whole cents in an integer, so sums stay exact: 250 means 2.50.
    qint64 inviteCreditCents = 0;
    std::optional<QString> onboardingRole;
    std::optional<QString> onboardingDiscoverySource;
    // Not touched by normalize, which deals with output languages only.
    QString interfaceLanguage = "简体中文"; ///< Or "English".
    QString languageVariant = OutputLanguage::simplifiedChinese; ///< The output language of dictation.
    // Maps a group's id to the language chosen in it. The map may lack groups before normalize,
    // which fills each gap from languageVariant or the group's default.
    LanguageVariants preferredLanguageVariants = LanguageVariantPreferenceGroup::defaultVariants();
    bool autoSelectOutputLanguage = false;
    // Empty by default; normalize passes it through normalizedOutputLanguages.
    QStringList selectedOutputLanguages;
    bool personalizationEnabled = true;
    bool automaticUpdateChecksEnabled = true;
    // Holds no date by default, so readers must handle its absence.
    std::optional<Date> lastAutomaticUpdateCheckAt;
    bool mobileAppPromptDismissed = false;
    std::optional<Date> mobileAppPromptRemindAfter;
    bool realtimeAsrEnabled = true;
    bool opusUploadEnabled = true;

    /// One valid choice for each group: the stored one, else the output language if it belongs there, else the default.
    static LanguageVariants normalizedLanguageVariants(const std::optional<LanguageVariants>& stored,
                                                       const QString& outputLanguage);

    /// The choices of a record that stores none.
    LanguageVariants impliedLanguageVariants() const;
    /// Brings the output-language fields to their canonical forms.
    void normalize();

    // Compares every member as it stands. Two records that differ only in how a language is
    // written are unequal until both have been normalised.
    bool operator==(const UserPreferences&) const = default;

    // The strings are the names used in JSON and are independent of the C++ names. A member can be
    // renamed freely, but under a changed key the values already saved would no longer be found.
    static constexpr auto jsonFields()
    {
        using T = UserPreferences;
        // preferredLanguageVariants is the one derived field: its fallback is computed by
        // impliedLanguageVariants from the record's own languageVariant, not taken from the fixed
        // default.
        return json::Fields{
            json::defaulted("rewriteMode", &T::rewriteMode),
            json::defaulted("targetLanguage", &T::targetLanguage),
            json::defaulted("selectedMicrophoneID", &T::selectedMicrophoneID),
            json::defaulted("selectedMicrophoneName", &T::selectedMicrophoneName),
            json::defaulted("cloudAIEnabled", &T::cloudAIEnabled),
            json::defaulted("syncEnabled", &T::syncEnabled),
            json::defaulted("historyRetention", &T::historyRetention),
            json::defaulted("launchAtLogin", &T::launchAtLogin),
            json::defaulted("showInDock", &T::showInDock),
            json::defaulted("desktopHUDHintsEnabled", &T::desktopHUDHintsEnabled),
            json::defaulted("interactionSoundsEnabled", &T::interactionSoundsEnabled),
            json::defaulted("muteAudioWhenDictating", &T::muteAudioWhenDictating),
            json::defaulted("voiceInputSensitivity", &T::voiceInputSensitivity),
            json::defaulted("inviteCode", &T::inviteCode),
            json::defaulted("inviteCreditCents", &T::inviteCreditCents),
            json::defaulted("onboardingRole", &T::onboardingRole),
            json::defaulted("onboardingDiscoverySource", &T::onboardingDiscoverySource),
            json::defaulted("interfaceLanguage", &T::interfaceLanguage),
            json::defaulted("languageVariant", &T::languageVariant),
            json::derived("preferredLanguageVariants", &T::preferredLanguageVariants, &T::impliedLanguageVariants),
            json::defaulted("autoSelectOutputLanguage", &T::autoSelectOutputLanguage),
            json::defaulted("selectedOutputLanguages", &T::selectedOutputLanguages),
            json::defaulted("personalizationEnabled", &T::personalizationEnabled),
            json::defaulted("automaticUpdateChecksEnabled", &T::automaticUpdateChecksEnabled),
            json::defaulted("lastAutomaticUpdateCheckAt", &T::lastAutomaticUpdateCheckAt),
            json::defaulted("mobileAppPromptDismissed", &T::mobileAppPromptDismissed),
            json::defaulted("mobileAppPromptRemindAfter", &T::mobileAppPromptRemindAfter),
            json::defaulted("realtimeAsrEnabled", &T::realtimeAsrEnabled),
            json::defaulted("opusUploadEnabled", &T::opusUploadEnabled),
        };
    }
};

} // namespace tavelin
