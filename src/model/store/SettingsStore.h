// The preferences, shortcuts and tone profiles, with the migrations of what earlier versions stored.
#pragma once

#include "model/AppToneProfile.h"
#include "model/FocusedTextContext.h"
#include "model/GlobalShortcutChoices.h"
#include "model/UserPreferences.h"
#include "model/store/StoredValue.h"

namespace tavelin {

// Gives typed access to three values in the user defaults. Reading preferences or shortcuts is not
// const, as it may first rewrite what is stored, while reading the tone profiles changes nothing
// and stays const. References that are returned hold until the next change of that value, so copy
// what must last longer. The defaults must outlive the store.
class SettingsStore {
public:
    explicit SettingsStore(UserDefaults& defaults);

    const UserPreferences& preferences();
    bool savePreferences(const UserPreferences& preferences);

    const GlobalShortcutChoices& shortcutChoices();
    bool saveShortcutChoices(const GlobalShortcutChoices& choices);

    const std::vector<AppToneProfile>& toneProfiles() const;
    std::optional<AppToneProfile> toneProfile(const ActiveAppSnapshot& app);

private:
    void migrateLegacyPreferences();
    void migrateShortcutChoices();
    bool beginMigration(const QString& marker);

    UserDefaults& m_defaults;
    StoredValue<UserPreferences> m_preferences;
    StoredValue<GlobalShortcutChoices> m_shortcutChoices;
    StoredValue<std::vector<AppToneProfile>> m_toneProfiles;
    std::optional<QByteArray> m_searchedForLegacyTexts;
};

} // namespace tavelin
