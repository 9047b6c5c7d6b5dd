/*
 * Checks what the store keeps across a restart, how it upgrades old values, and how it ties
 * history items to their recording files. A test usually acts through the fixture's store, then
 * reads the result back through the same store, through a second one over the same defaults, or
 * from the raw values. Switching the defaults to read-only makes writes fail. Recordings are real
 * files, so an item and its file must come and go together.
 */
#include "base/Json.h"
#include "support/model/StoreFixture.h"

#include <QFile>

#include <cmath>

namespace tavelin::test {
namespace {

struct LocalStoreTest : testing::Test, StoreFixture {
    // Builds a second store over the same defaults, keychain, archive and scheduler. It can know
    // just what the first one has saved, not what that one holds in memory.
    OrvelLocalStore restarted() { return {defaults, keychain, archive, scheduler}; }

    // Saves a one-sample recording under the item's id and copies its details into the item. The
    // item is not in the history until the test puts it there. A larger age moves createdAt
    // further into the past.
    DictationHistoryItem recordedItem(Seconds age = 0s)
    {
        DictationHistoryItem item{.createdAt = scheduler.now() - age};
        archive.save(std::array{0.5F}, item.id).value().attachTo(item);
        return item;
    }

    void setRetention(HistoryRetention retention)
    {
        store.updatePreferences([&](UserPreferences& preferences) { preferences.historyRetention = retention; });
    }
};

// The item must have a recording path, because the optional is dereferenced unchecked.
bool hasRecording(const DictationHistoryItem& item)
{
    return QFile::exists(*item.audioLocalPath);
}

TEST_F(LocalStoreTest, AFreshInstallationReadsTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(store.preferences(), UserPreferences{});
    EXPECT_EQ(store.loadAccessList(), DictationAccessList::defaultAccessList());
    EXPECT_TRUE(store.loadHistory().empty() && store.loadDictionary().empty());
    EXPECT_FALSE(store.loadAccountProfile() || store.lastReadyGuidanceShownAt() || store.authState().isSignedIn());
    // Reading defaults must not save them, so this check comes after all the reads.
    EXPECT_EQ(defaults.writes, 0);
}

TEST_F(LocalStoreTest, ValuesSurviveARestartUnderTheirKeys)
{
    DictationAccessList list;
    list.domains = {"example.com"};
    store.saveAccessList(list);
    store.updatePreferences([](UserPreferences& preferences) { preferences.targetLanguage = "English"; });
    store.saveAccountProfile(AccountProfile{.role = "user"});
    store.setLastReadyGuidanceShownAt(scheduler.now());

    const OrvelLocalStore next = restarted();
    EXPECT_EQ(next.loadAccessList(), list);
    // The preference was set to "English" and is kept under its canonical name.
    EXPECT_EQ(next.preferences().targetLanguage, "英文");
    EXPECT_EQ(next.preferences(), store.preferences());
    EXPECT_EQ(next.loadAccountProfile().value().role, "user");
    EXPECT_EQ(next.lastReadyGuidanceShownAt(), scheduler.now());

    // Saving nullopt removes the key instead of storing an empty value, which leaves two keys.
    store.saveAccountProfile(std::nullopt);
    store.setLastReadyGuidanceShownAt(std::nullopt);
    EXPECT_THAT(defaults.values,
                testing::ElementsAre(testing::Key("orvel.dictationAccessList"), testing::Key("orvel.preferences")));
}

TEST_F(LocalStoreTest, LegacyLanguageTextsAreRewritten)
{
    // Fields absent from the JSON take their defaults. Reading also rewrites the stored value, so
    // it then equals the encoding of the full preferences.
    defaults.values["orvel.preferences"] = R"({"languageVariant":"中文（台湾）","showInDock":true})";
    const UserPreferences preferences = store.preferences();
    EXPECT_EQ(preferences.languageVariant, "繁体中文");
    EXPECT_TRUE(preferences.showInDock);
    EXPECT_EQ(defaults.values["orvel.preferences"], json::encode(preferences));
}

TEST_F(LocalStoreTest, TheShortcutMigrationResetsThreeSettingsOnce)
{
    // An explicit {} overrides any default the struct gives that member. The three shortcuts other
    // than pasteLast must return to their defaults on the first load.
    const GlobalShortcutChoices old{.handsFree = {.custom = RecordedShortcut{.keyLabel = "A"}},
                                    .askAnything = {},
                                    .pasteLast = {.preset = PasteLastShortcutChoice::controlOptionV},
                                    .screenshotTranslate = {}};
    defaults.values["orvel.globalShortcutChoices"] = json::encode(old);
    EXPECT_EQ(store.loadGlobalShortcutChoices(), GlobalShortcutChoices{.pasteLast = old.pasteLast});
    EXPECT_TRUE(defaults.boolean("orvel.optionFnDefaultsMigrationDone"));

    // The migration flag is now set, so the same choices survive a load, even in a new store.
    store.saveGlobalShortcutChoices(old);
    EXPECT_EQ(restarted().loadGlobalShortcutChoices(), old);

    // This removes the migration flag too, which puts the store back before its first read.
    defaults.values.clear();
    store.saveGlobalShortcutChoices(old);
    EXPECT_EQ(store.loadGlobalShortcutChoices(), old) << "choices saved before the first read are not old ones";
}

TEST_F(LocalStoreTest, AToneProfileMatchesByIdentifierThenByName)
{
    const AppToneProfile byName{.appName = "Mail"};
    const AppToneProfile byIdentifier{.appName = "Post", .bundleIdentifier = "org.mail"};
    defaults.values["orvel.appToneProfiles"] = json::encode(std::vector{byName, byIdentifier});

    // Both profiles fit and byName comes first in the list, yet the identifier decides.
    EXPECT_EQ(store.toneProfile({"Mail", "org.mail", {}}), byIdentifier);
    // Identifiers are compared with case, so ORG.MAIL fits none and the name, compared without
    // case, decides.
    EXPECT_EQ(store.toneProfile({"MAIL", "ORG.MAIL", {}}), byName);
    EXPECT_FALSE(store.toneProfile({"Editor", {}, {}}));
    store.updatePreferences([](UserPreferences& preferences) { preferences.personalizationEnabled = false; });
    EXPECT_FALSE(store.toneProfile({"Mail", "org.mail", {}}));
}

TEST_F(LocalStoreTest, AFullHistoryDropsItsOldestItemAndRecording)
{
    std::vector<DictationHistoryItem> items(250);
    // The history holds 200 items, so of these 250 index 199 is the last one kept. The next item
    // added pushes it out together with its file.
    const DictationHistoryItem oldest = items[199] = recordedItem();
    store.saveHistory(items);
    EXPECT_EQ(store.loadHistory().back(), oldest);

    const DictationHistoryItem newest = recordedItem();
    store.addHistoryItem(newest);
    EXPECT_EQ(store.loadHistory().size(), 200U);
    EXPECT_EQ(store.loadHistory().front(), newest);
    EXPECT_EQ(restarted().loadHistory(), store.loadHistory());
    EXPECT_TRUE(hasRecording(newest));
    EXPECT_FALSE(hasRecording(oldest));
}

TEST_F(LocalStoreTest, ANumberThatJSONCannotHoldDoesNotCostTheHistoryItsNewItem)
{
    const DictationHistoryItem earlier = recordedItem();
    store.addHistoryItem(earlier);
    DictationHistoryItem item{
        .durationSeconds = std::nan(""), .audioArchiveSampleRate = HUGE_VAL, .createdAt = scheduler.now()};
    store.addHistoryItem(item);

    // NaN and infinity have no JSON form and are expected back as 0. Reading through a restarted
    // store shows that the saved text is still readable and holds the earlier item too.
    item.durationSeconds = item.audioArchiveSampleRate = 0;
    EXPECT_EQ(restarted().loadHistory(), (std::vector{item, earlier}));
}

TEST_F(LocalStoreTest, RetentionPrunesItemsAndTheirRecordings)
{
    // An item exactly 24 hours old is kept; one second more and it is pruned.
    const DictationHistoryItem atCutoff = recordedItem(24h);
    const DictationHistoryItem tooOld = recordedItem(24h + 1s);
    store.saveHistory({atCutoff, tooOld});

    setRetention(HistoryRetention::oneDay);
    EXPECT_EQ(store.loadHistory(), std::vector{atCutoff});
    EXPECT_TRUE(hasRecording(atCutoff));
    EXPECT_FALSE(hasRecording(tooOld));

    setRetention(HistoryRetention::never);
    // With retention set to never, even a new item is dropped, and the recording made for it is
    // deleted.
    const DictationHistoryItem unwanted = recordedItem();
    store.addHistoryItem(unwanted);
    EXPECT_TRUE(store.loadHistory().empty());
    EXPECT_FALSE(hasRecording(atCutoff) || hasRecording(unwanted));
}

TEST_F(LocalStoreTest, ARecordingIsAttachedToItsItemAndDeletedWithIt)
{
    const DictationHistoryItem item;
    const DictationHistoryItem other = recordedItem();
    const ArchivedRecording recording = archive.save(std::array{0.0F, 0.0F}, item.id).value();
    // The item is not in the history yet, so there is nothing to attach to and the call fails.
    EXPECT_FALSE(store.attachRecording(item.id, recording));
    store.saveHistory({other, item});

    const DictationHistoryItem attached = store.attachRecording(item.id, recording).value();
    // A 44-byte WAV header plus two samples of two bytes each.
    EXPECT_EQ(attached.audioByteCount, 48);
    EXPECT_EQ(restarted().loadHistory(), (std::vector{other, attached}));

    EXPECT_TRUE(store.deleteHistoryItem(item.id));
    EXPECT_EQ(store.loadHistory(), std::vector{other});
    EXPECT_TRUE(hasRecording(other));
    EXPECT_FALSE(hasRecording(attached));
}

TEST_F(LocalStoreTest, AFailedWriteIsReportedAndLosesNothing)
{
    const DictationHistoryItem item = recordedItem(48h);
    store.addHistoryItem(item);
    // From here on no write succeeds, and each change below must leave the earlier state in place.
    defaults.isReadOnly = true;

    setRetention(HistoryRetention::never);
    EXPECT_FALSE(store.deleteHistoryItem(item.id));
    EXPECT_FALSE(store.clearHistory());
    EXPECT_FALSE(store.addDictionaryEntry("Term", {}, {}, DictionaryEntrySource::manual));
    EXPECT_FALSE(store.importDictionaryCSV("Term", "terms.csv"));

    EXPECT_EQ(store.preferences(), UserPreferences{});
    EXPECT_EQ(store.loadHistory(), std::vector{item});
    // The item is still listed, so its file must remain. A recording may be deleted only once the
    // history without it has been saved.
    EXPECT_TRUE(hasRecording(item));
    EXPECT_TRUE(store.loadDictionary().empty());
}

TEST_F(LocalStoreTest, UnreadableValuesAreSetAsideBeforeTheyAreOverwritten)
{
    // The first element is fine by itself, but the number in the second makes the whole list
    // unreadable. The store then reads it as empty rather than in part.
    const QByteArray broken = R"([{"term":"Kept"},{"term":7,"rawText":7}])";
    for (const QString key : {"orvel.dictionary", "orvel.history", "orvel.usage.daily"})
        defaults.values[key] = broken;
    EXPECT_TRUE(store.loadDictionary().empty() && store.loadHistory().empty());
    EXPECT_EQ(usage.today(), DailyUsage{});

    // The first write copies the broken bytes to a key ending in ".unreadable-1". The second finds
    // a readable list and makes no further copy.
    store.addDictionaryEntry("One", {}, {}, DictionaryEntrySource::manual);
    store.addDictionaryEntry("Two", {}, {}, DictionaryEntrySource::manual);
    usage.record(1, 1);
    store.addHistoryItem({});
    // Breaks the value behind the store's back, so the next write must set it aside under the next
    // free number and keep the first copy.
    defaults.values["orvel.history"] = "broken again";
    store.addHistoryItem({});

    EXPECT_EQ(store.loadDictionary().size(), 2U);
    for (const QString key : {"orvel.dictionary", "orvel.history", "orvel.usage.daily"})
        EXPECT_EQ(defaults.data(key + ".unreadable-1"), broken) << key;
    EXPECT_FALSE(defaults.contains("orvel.dictionary.unreadable-2"));
    EXPECT_EQ(defaults.data("orvel.history.unreadable-2"), "broken again");

    // Clearing the history also removes its set-aside copies, which could still hold old items.
    // Those of the dictionary stay.
    EXPECT_TRUE(store.clearHistory());
    EXPECT_FALSE(defaults.contains("orvel.history.unreadable-1") || defaults.contains("orvel.history.unreadable-2"));
    EXPECT_TRUE(defaults.contains("orvel.dictionary.unreadable-1"));
}

} // namespace
} // namespace tavelin::test
