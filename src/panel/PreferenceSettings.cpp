/*
 * Keeps an observed copy of the stored preferences and a set of language drafts. A setter hands
 * the store a change and then runs the reload callback, which leads back to `reload` and copies
 * the stored values into both. Drafts travel the other way only through `savePreferences`. A new
 * interface language also raises a revision number and tells the listener, after the locale has
 * been switched.
 */
#include "panel/PreferenceSettings.h"

#include "audio/CueSounds.h"
#include "base/Log.h"
#include "base/Text.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "platform/LoginItem.h"

namespace tavelin {
namespace {

constexpr Logger log{"ControlPanelViewModel"};

} // namespace

// `preferences` is declared before `m_services` and so is initialised first; it has to read the
// parameter, not the member. The locale is set without an announcement, as nobody can be listening
// yet.
PreferenceSettings::PreferenceSettings(const PanelServices& services, Callback<> reloadAll)
    : preferences(services.store.preferences())
    , m_services(services)
    , m_reloadAll(std::move(reloadAll))
{
    L10n::setCurrentLocale(L10n::localeForInterfaceLanguage(preferences().interfaceLanguage));
    copyDrafts();
}

void PreferenceSettings::reload()
{
    preferences.set(m_services.store.preferences());
    copyDrafts();

    // Catches a language that reached the store by another way, such as a saved draft. The
    // comparison keeps ordinary reloads from having the views rebuilt.
    if (const auto locale = L10n::localeForInterfaceLanguage(preferences().interfaceLanguage);
        locale != L10n::current()) {
        L10n::setCurrentLocale(locale);
        announceLanguageChange();
    }
}

void PreferenceSettings::updatePreferences(const Callback<UserPreferences&>& change)
{
    m_services.store.updatePreferences(change);
    m_reloadAll();
}

void PreferenceSettings::setCloudAIEnabled(bool enabled)
{
    updatePreferences([=](UserPreferences& stored) { stored.cloudAIEnabled = enabled; });
}

void PreferenceSettings::setInteractionSoundsEnabled(bool enabled)
{
    updatePreferences([=](UserPreferences& stored) { stored.interactionSoundsEnabled = enabled; });
    if (enabled)
        m_services.sound.play(cueSound(Cue::start)).detach();
}

void PreferenceSettings::setMuteAudioWhenDictating(bool enabled)
{
    updatePreferences([=](UserPreferences& stored) { stored.muteAudioWhenDictating = enabled; });
}

void PreferenceSettings::setDesktopHUDHintsEnabled(bool enabled)
{
    updatePreferences([=](UserPreferences& stored) { stored.desktopHUDHintsEnabled = enabled; });
}

void PreferenceSettings::setAutomaticUpdateChecksEnabled(bool enabled)
{
    updatePreferences([=](UserPreferences& stored) {
        stored.automaticUpdateChecksEnabled = enabled;
        // `checkForUpdatesIfDue` takes a missing date as due. Switching off leaves the date alone.
        if (enabled)
            stored.lastAutomaticUpdateCheckAt.reset();
    });
}

void PreferenceSettings::setLaunchAtLogin(bool enabled)
{
    const auto registered = m_services.loginItem.registerLoginItem(enabled);
    if (!registered)
        log("Login item update failed: {}", registered.error());
    // Switching on stores true whatever happened. Switching off stores false if the removal
    // worked, and true if it failed, so the switch shows what is still in place.
    updatePreferences([&](UserPreferences& stored) { stored.launchAtLogin = enabled || !registered; });
}

void PreferenceSettings::setTranslationTarget(const QString& language)
{
    updatePreferences([&](UserPreferences& stored) { stored.targetLanguage = canonicalOutputLanguage(language); });
}

void PreferenceSettings::setInterfaceLanguage(const QString& language)
{
    const L10n::AppLocale locale = L10n::localeForInterfaceLanguage(language);
    // Goes to the store directly because the locale must be switched before the reload. Through
    // `updatePreferences`, `reload` would see a difference and announce it, and the call below
    // would announce it again: the revision would rise by two for one change.
    m_services.store.updatePreferences([=](UserPreferences& stored) {
        // Only these two names are stored from here: every locale other than `enUS` ends up as the
        // Chinese one.
        stored.interfaceLanguage = locale == L10n::AppLocale::enUS ? "English" : "简体中文";
    });
    L10n::setCurrentLocale(locale, true);
    m_reloadAll();
    announceLanguageChange();
}

void PreferenceSettings::savePreferences()
{
    updatePreferences([this](UserPreferences& stored) { applyLanguageDrafts(stored); });
}

void PreferenceSettings::copyDrafts()
{
    // Reads the observed copy, so `preferences` must be set before this runs.
    const UserPreferences& stored = preferences();
    targetLanguageDraft.set(canonicalOutputLanguage(stored.targetLanguage));
    interfaceLanguageDraft.set(stored.interfaceLanguage);
    languageVariantDraft.set(canonicalOutputLanguage(stored.languageVariant));
    preferredLanguageVariantDrafts.set(stored.preferredLanguageVariants);
    selectedOutputLanguageDrafts.set(normalizedOutputLanguages(stored.selectedOutputLanguages));
}

void PreferenceSettings::applyLanguageDrafts(UserPreferences& stored) const
{
    stored.targetLanguage = canonicalOutputLanguage(targetLanguageDraft());
    // An interface language draft with nothing in it keeps the stored language instead of erasing
    // it.
    stored.interfaceLanguage = text::nonBlank(interfaceLanguageDraft()).value_or(stored.interfaceLanguage);
    stored.languageVariant = canonicalOutputLanguage(languageVariantDraft());
    // The variant has to be stored first, as the normalisation is given the new one.
    stored.preferredLanguageVariants =
        UserPreferences::normalizedLanguageVariants(preferredLanguageVariantDrafts(), stored.languageVariant);
    // Saving the drafts fixes the output languages by hand, which ends the automatic choice.
    stored.autoSelectOutputLanguage = false;
    stored.selectedOutputLanguages = normalizedOutputLanguages(selectedOutputLanguageDrafts());
}

void PreferenceSettings::announceLanguageChange()
{
    localizationRevision.set(localizationRevision() + 1);
    notify(onInterfaceLanguageChange);
}

} // namespace tavelin
