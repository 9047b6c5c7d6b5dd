// The user's preferences as the control panel shows them, and their setters. Every change goes to the store first,
// and comes back through a reload.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "model/UserPreferences.h"
#include "panel/PanelServices.h"

namespace tavelin {

class PreferenceSettings {
public:
    /// Makes the stored interface language the current one. A change of any preference may prune the history, so each
    /// ends with `reloadAll`, which must include `reload`.
    PreferenceSettings(const PanelServices& services, Callback<> reloadAll);

    Observed<UserPreferences> preferences;
    /// Rises with each change of the interface language; views that were built in the old one are built anew.
    Observed<qint64> localizationRevision;

    /// What `savePreferences` stores. Any reload sets them back to the stored values.
    Observed<QString> targetLanguageDraft;
    Observed<QString> interfaceLanguageDraft;
    Observed<QString> languageVariantDraft;
    Observed<LanguageVariants> preferredLanguageVariantDrafts;
    Observed<QStringList> selectedOutputLanguageDrafts;

    Callback<> onInterfaceLanguageChange;

    void reload();
    void updatePreferences(const Callback<UserPreferences&>& change);

    void setCloudAIEnabled(bool enabled);
    /// Switching them on plays one.
    void setInteractionSoundsEnabled(bool enabled);
    void setMuteAudioWhenDictating(bool enabled);
    void setDesktopHUDHintsEnabled(bool enabled);
    /// Switching them on makes a check due.
    void setAutomaticUpdateChecksEnabled(bool enabled);
    /// Stays on when the login item cannot be removed; goes on even when it cannot be added, as each start retries.
    void setLaunchAtLogin(bool enabled);

    void setTranslationTarget(const QString& language);
    void setInterfaceLanguage(const QString& language);
    void savePreferences();

private:
    void copyDrafts();
    void applyLanguageDrafts(UserPreferences& stored) const;
    void announceLanguageChange();

    PanelServices m_services;
    Callback<> m_reloadAll;
};

} // namespace tavelin
