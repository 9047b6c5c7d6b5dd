/*
 * Serves settings out of three stored JSON values and brings older forms up to date on the way.
 * Reading the preferences or the shortcuts runs the matching migration first, and so does saving
 * the shortcuts. Saving preferences needs no such step, because it replaces the old text outright.
 * The tone lookup goes through the preferences, so it can set off their migration too.
 */
#include "model/store/SettingsStore.h"

#include "base/Text.h"

#include <algorithm>
#include <array>

namespace tavelin {
namespace {

constexpr const char* preferencesKey = "orvel.preferences";

/// How earlier versions wrote the output languages.
constexpr std::array legacyFragments{R"("targetLanguage":"中文")",
                                     "中文（中国大陆）",
                                     "中文（香港）",
                                     "中文（台湾）",
                                     "English (US)",
                                     "English (UK)",
                                     "English (AU)",
                                     "English (CA)"};

} // namespace

// The preferences alone get a tidy step, so normalize runs both on what is decoded and on what is
// saved.
SettingsStore::SettingsStore(UserDefaults& defaults)
    : m_defaults(defaults)
    , m_preferences(defaults, preferencesKey, {}, &UserPreferences::normalize)
    , m_shortcutChoices(defaults, "orvel.globalShortcutChoices")
    , m_toneProfiles(defaults, "orvel.appToneProfiles")
{
}

const UserPreferences& SettingsStore::preferences()
{
    migrateLegacyPreferences();
    return m_preferences.get();
}

bool SettingsStore::savePreferences(const UserPreferences& preferences)
{
    return m_preferences.save(preferences);
}

const GlobalShortcutChoices& SettingsStore::shortcutChoices()
{
    migrateShortcutChoices();
    return m_shortcutChoices.get();
}

bool SettingsStore::saveShortcutChoices(const GlobalShortcutChoices& choices)
{
    // Otherwise the first read would take these for the choices of an earlier version and reset them.
    migrateShortcutChoices();
    return m_shortcutChoices.save(choices);
}

const std::vector<AppToneProfile>& SettingsStore::toneProfiles() const
{
    return m_toneProfiles.get();
}

std::optional<AppToneProfile> SettingsStore::toneProfile(const ActiveAppSnapshot& app)
{
    if (!preferences().personalizationEnabled)
        return std::nullopt;
    // This is a reference into the stored value, so nothing may save tone profiles before the
    // result has been copied out below.
    const std::vector<AppToneProfile>& profiles = toneProfiles();
    auto found = profiles.end();
    if (app.bundleIdentifier)
        found = std::ranges::find(profiles, app.bundleIdentifier, &AppToneProfile::bundleIdentifier);
    // The name is the fallback, both for an app without an identifier and for an identifier that
    // no profile has. A profile named "Notes" then also serves an app that calls itself "notes".
    if (found == profiles.end()) {
        found = std::ranges::find_if(profiles, [&](const AppToneProfile& profile) {
            return text::equalsIgnoringCase(profile.appName, app.name);
        });
    }
    return found == profiles.end() ? std::nullopt : std::optional(*found);
}

void SettingsStore::migrateLegacyPreferences()
{
    const std::optional<QByteArray> bytes = m_defaults.data(preferencesKey);
    // The exchange remembers these bytes and yields the ones searched before, so unchanged
    // preferences are searched once, not at each read. Unreadable bytes stop here as well, since a
    // save would set them aside during a mere read.
    if (std::exchange(m_searchedForLegacyTexts, bytes) == bytes || !bytes || !m_preferences.stored())
        return;
    // Decoding has already normalized the value, so saving it back is the whole migration. The new
    // bytes differ from the remembered ones and are searched once more on the next call.
    if (std::ranges::any_of(legacyFragments, [&](const char* fragment) { return bytes->contains(fragment); }))
        m_preferences.save(m_preferences.get());
}

void SettingsStore::migrateShortcutChoices()
{
    // The first migration no longer changes anything, but its marker still keeps earlier versions from running it.
    beginMigration("orvel.optionFnDefaultsMigrationDone");
    // With nothing stored the marker is still set, so choices saved later are not reset.
    if (!beginMigration("orvel.fnTapDefaultsMigrationDone") || !m_shortcutChoices.stored())
        return;
    GlobalShortcutChoices choices = m_shortcutChoices.get();
    choices.handsFree = {.preset = HandsFreeShortcutChoice::fn};
    choices.askAnything = {.preset = AskAnythingShortcutChoice::fnShift};
    choices.screenshotTranslate = {.preset = ScreenshotTranslateShortcutChoice::controlCommandS};
    m_shortcutChoices.save(choices);
}

/// The marker is set first, so that a migration runs at most once whatever becomes of it.
bool SettingsStore::beginMigration(const QString& marker)
{
    // A marker that cannot be written also gives false, which puts the migration off until the
    // next call.
    return !m_defaults.boolean(marker) && m_defaults.setBoolean(marker, true);
}

} // namespace tavelin
