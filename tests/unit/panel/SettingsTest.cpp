/*
 * Checks the settings that the panel edits: switches, languages, shortcuts, the list of
 * applications and domains, and permissions. A test calls a setter on the model and then compares
 * the model with the store, since a change has to reach both. Time comes from the manual
 * scheduler, and the login item, file dialogs and system permissions are fakes whose answers a
 * test sets beforehand.
 */
#include "support/panel/PanelFixture.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

struct SettingsTest : testing::Test, PanelFixture {
    const UserPreferences& preferences() const { return model.settings.preferences(); }
};

TEST_F(SettingsTest, EachSwitchStoresItsOwnPreference)
{
    using Setter = void (PreferenceSettings::*)(bool);
    // Pairing a setter with its field lets one loop find a setter that writes to the wrong
    // preference.
    const std::pair<Setter, bool UserPreferences::*> switches[]{
        {&PreferenceSettings::setCloudAIEnabled, &UserPreferences::cloudAIEnabled},
        {&PreferenceSettings::setInteractionSoundsEnabled, &UserPreferences::interactionSoundsEnabled},
        {&PreferenceSettings::setMuteAudioWhenDictating, &UserPreferences::muteAudioWhenDictating},
        {&PreferenceSettings::setDesktopHUDHintsEnabled, &UserPreferences::desktopHUDHintsEnabled},
        {&PreferenceSettings::setAutomaticUpdateChecksEnabled, &UserPreferences::automaticUpdateChecksEnabled},
        {&PreferenceSettings::setLaunchAtLogin, &UserPreferences::launchAtLogin},
    };
    // Drops sounds played during setup, so that the count at the end covers just the loop.
    sound.played.clear();
    for (const auto& [setter, field] : switches) {
        for (const bool value : {true, false}) {
            // Starts from the current preferences and changes one field, so the comparison also
            // fails if a setter touches another one.
            UserPreferences expected = preferences();
            expected.*field = value;
            (model.settings.*setter)(value);
            EXPECT_EQ(preferences(), expected);
            EXPECT_EQ(store.preferences(), expected);
        }
    }
    // The twelve calls together play a single sound.
    EXPECT_EQ(sound.played.size(), 1);
}

TEST_F(SettingsTest, AnyChangeShowsTheHistoryThatRetentionLeaves)
{
    prefer([](UserPreferences& stored) { stored.historyRetention = HistoryRetention::oneDay; });
    store.saveHistory(
        {{.rawText = "new", .createdAt = scheduler.now()}, {.rawText = "old", .createdAt = scheduler.now() - 25h}});
    // The entries went straight into the store, and this unrelated switch is what brings them into
    // view. With a retention of one day the entry of 25 hours ago is gone and one remains.
    model.settings.setCloudAIEnabled(false);
    EXPECT_EQ(model.history.items().size(), 1);
}

TEST_F(SettingsTest, LaunchAtLoginStaysOnWhileTheLoginItemCannotBeChanged)
{
    loginItem.refusesChanges = true;
    model.settings.setLaunchAtLogin(true);
    EXPECT_TRUE(preferences().launchAtLogin);
    // The login item is still in place if it cannot be removed, so the preference must keep saying
    // so instead of showing an off switch.
    model.settings.setLaunchAtLogin(false);
    EXPECT_TRUE(preferences().launchAtLogin);

    loginItem.refusesChanges = false;
    // Gives the fake something to remove, so that the last check covers both the preference and
    // the login item.
    loginItem.isRegistered = true;
    model.settings.setLaunchAtLogin(false);
    EXPECT_FALSE(preferences().launchAtLogin || loginItem.isRegistered);
}

TEST_F(SettingsTest, TheInterfaceLanguageIsStoredByOneOfTwoNames)
{
    int announcements = 0;
    model.settings.onInterfaceLanguageChange = [&] { ++announcements; };
    // Spaces and letter case are forgiven, but "English (US)" is not taken for English and becomes
    // 简体中文. The third choice repeats the language then in force and is still announced, hence
    // three announcements and revision 3.
    for (const auto& [chosen, stored] :
         {std::pair{" english ", "English"}, {"English (US)", "简体中文"}, {"简体中文", "简体中文"}}) {
        model.settings.setInterfaceLanguage(chosen);
        EXPECT_EQ(preferences().interfaceLanguage, stored);
        EXPECT_EQ(L10n::isEnglish(), QString(stored) == "English");
    }
    EXPECT_EQ(announcements, 3);
    EXPECT_EQ(model.settings.localizationRevision(), 3);
}

TEST_F(SettingsTest, LanguageDraftsAreSavedInCanonicalForm)
{
    PreferenceSettings& settings = model.settings;
    // A language code is accepted as well as a name, and the draft shows the canonical name at
    // once, before any saving.
    settings.setTranslationTarget("EN");
    EXPECT_EQ(settings.targetLanguageDraft(), "英文");

    settings.interfaceLanguageDraft.set("  ");
    settings.languageVariantDraft.set("中文（香港）");
    settings.preferredLanguageVariantDrafts.set({{"chinese", "English"}});
    settings.selectedOutputLanguageDrafts.set({"English", "英文", "中文（台湾）", ""});
    // Drafts may hold any text until this call, which normalises them together. A blank interface
    // language falls back to 简体中文, and the Hong Kong variant becomes 繁体中文.
    settings.savePreferences();

    EXPECT_EQ(preferences().targetLanguage, "英文");
    EXPECT_EQ(settings.interfaceLanguageDraft(), "简体中文");
    EXPECT_EQ(preferences().languageVariant, "繁体中文");
    // English is no variant of Chinese, so the draft entry is not kept as it was typed.
    EXPECT_EQ(preferences().preferredLanguageVariants.at("chinese"), "繁体中文");
    // "English" and "英文" are one language and merge into the first place, and the Taiwan variant
    // is stored as 繁体中文.
    EXPECT_THAT(preferences().selectedOutputLanguages, ElementsAre("英文", "繁体中文", "简体中文"));
}

TEST_F(SettingsTest, AShortcutChangeIsStoredAndAppliedAndDropsTheRecordedCombination)
{
    GlobalShortcutChoices expected;
    expected.pasteLast.custom = RecordedShortcut{9, 0x40000, "V"};
    store.saveGlobalShortcutChoices(expected);
    // The choices were written to the store behind the model's back, so it has to load them before
    // the change under test.
    model.reloadFromStore();
    std::vector<GlobalShortcutChoices> applied;
    model.shortcuts.onGlobalShortcutsChange = [&](const GlobalShortcutChoices& choices) { applied.push_back(choices); };

    model.shortcuts.setPasteLastShortcut(PasteLastShortcutChoice::optionCommandV);
    // Assigning the whole struct clears the recorded combination, which must not survive next to
    // the new preset.
    expected.pasteLast = {.preset = PasteLastShortcutChoice::optionCommandV};
    EXPECT_THAT(applied, ElementsAre(expected));
    EXPECT_EQ(store.loadGlobalShortcutChoices(), expected);

    for (const auto target : allCases<ShortcutRecordingTarget>()) {
        // Bindings come in the order of the targets. Disabling the front one brings the next to
        // the front, and applied.back() is then the newest set because each change is announced.
        EXPECT_EQ(shortcutBindings(applied.back()).front().action, target);
        model.shortcuts.disableShortcut(target);
    }
    EXPECT_TRUE(shortcutBindings(store.loadGlobalShortcutChoices()).empty());
}

TEST_F(SettingsTest, AnApplicationIsListedOnceHoweverItIsChosen)
{
    AccessListSettings& access = model.accessList;
    // A new list already has entries, so sizes are compared with this count and not with zero.
    const std::size_t defaults = DictationAccessList::defaultAccessList().apps.size();
    desktop.workspace.installed["/applications/mail.desktop"] = {.bundleIdentifier = "org.mail", .name = "Mail"};

    access.addAccessAppRule("  ", "Blank");
    for (const char* path : {"/applications/notes.txt", "/applications/mail.desktop"}) {
        access.chooseAccessApplication();
        fileDialogs.choose(path);
    }
    access.addAccessAppRule(" ORG.Mail ", "Again");
    // Of the four attempts just one adds an entry: a blank identifier, a text file and a second
    // spelling of the same identifier are turned away. The assertion also guards the back() calls
    // below.
    ASSERT_EQ(store.loadAccessList().apps.size(), defaults + 1);
    // The entry keeps its first name, so the repeated attempt did not overwrite it.
    EXPECT_EQ(access.dictationAccessList().apps.back().displayName, "Mail");

    access.removeAccessAppRule(access.dictationAccessList().apps.back().id);
    EXPECT_EQ(store.loadAccessList().apps.size(), defaults);
}

TEST_F(SettingsTest, OnlyAUsableDomainEmptiesTheField)
{
    AccessListSettings& access = model.accessList;
    for (const auto& [typed, left] :
         {std::pair{"HTTPS://www.Bank.test:8443/login", ""}, {"bank.test", ""}, {"intranet", "intranet"}}) {
        access.accessDomainDraft.set(typed);
        access.addAccessDomain();
        EXPECT_EQ(access.accessDomainDraft(), left);
        EXPECT_THAT(store.loadAccessList().domains, ElementsAre("bank.test"));
    }
    access.removeAccessDomain("bank.test");
    EXPECT_TRUE(access.dictationAccessList().domains.isEmpty());
}

TEST_F(SettingsTest, EachPermissionRequestIsFollowedByItsRefreshes)
{
    struct Case {
        OrvelPermissionKind kind;
        int refreshesSoon;
        int refreshesAfterASecond;
    };
    int refreshes = 0;
    model.permissions.onRequiredPermissionsChanged = [&] { ++refreshes; };
    using enum OrvelPermissionKind;
    for (const Case& expected :
         {Case{microphone, 1, 1}, {accessibility, 1, 2}, {inputMonitoring, 1, 2}, {hotkey, 0, 1}}) {
        refreshes = 0;
        model.permissions.requestPermission(expected.kind);
        // 900 ms and then 200 ms more stop on either side of the one-second mark, which tells a
        // refresh made at once from the delayed one.
        scheduler.advance(900ms);
        EXPECT_EQ(refreshes, expected.refreshesSoon) << rawValue(expected.kind);
        scheduler.advance(200ms);
        EXPECT_EQ(refreshes, expected.refreshesAfterASecond) << rawValue(expected.kind);
    }
}

TEST_F(SettingsTest, AGrantedPermissionShows)
{
    desktop.permissions.missing = {SystemPermission::microphone, SystemPermission::camera};
    // The fake permissions were changed directly, so the model has to read them again.
    model.refreshOnShow();
    // The camera is missing too, but it belongs to the advanced permissions and is reported in
    // their snapshot instead.
    EXPECT_THAT(model.state().permissionStatus.missingKinds(), ElementsAre(OrvelPermissionKind::microphone));
    EXPECT_FALSE(model.permissions.advancedPermissionSnapshot().at(OrvelAdvancedPermissionKind::camera));

    desktop.permissions.grantsRequests = true;
    model.permissions.requestPermission(OrvelPermissionKind::microphone);
    model.permissions.requestAdvancedPermission(OrvelAdvancedPermissionKind::camera);
    // The answers to the requests reach the model later, so the checks have to wait for them.
    settle();
    EXPECT_TRUE(model.state().permissionStatus.missingKinds().empty());
    EXPECT_TRUE(model.permissions.advancedPermissionSnapshot().at(OrvelAdvancedPermissionKind::camera));
}

} // namespace
} // namespace tavelin::test
