#include "model/OrvelLocalStore.h"

#include "model/TextHelpers.h"
#include "model/store/DictionaryLearner.h"
#include "model/store/DictionaryStore.h"
#include "model/store/HistoryStore.h"
#include "model/store/SecretStore.h"
#include "model/store/SettingsStore.h"
#include "model/store/StoredValue.h"

namespace tavelin {
namespace {

constexpr const char* readyGuidanceKey = "orvel.lastReadyGuidanceShownAt";

} // namespace

struct OrvelLocalStore::Units {
    UserDefaults& defaults;
    Keychain& keychain;
    AudioRecordingArchive archive;
    Scheduler& scheduler;

    SettingsStore settings{defaults};
    HistoryStore history{defaults, archive, scheduler};
    DictionaryStore dictionary{defaults, scheduler};
    DictionaryLearner learner{dictionary, defaults, scheduler};
    SecretStore secrets{keychain, defaults, scheduler};
    StoredValue<DictationAccessList> accessList{defaults, "orvel.dictationAccessList",
                                                DictationAccessList::defaultAccessList()};
    StoredValue<AccountProfile> accountProfile{defaults, "orvel.accountProfile"};
};

OrvelLocalStore::OrvelLocalStore(UserDefaults& defaults, Keychain& keychain, const AudioRecordingArchive& archive,
                                 Scheduler& scheduler)
    : m_units(new Units{defaults, keychain, archive, scheduler})
{
}

OrvelLocalStore::~OrvelLocalStore() = default;

UserDefaults& OrvelLocalStore::defaults() const
{
    return m_units->defaults;
}

const AudioRecordingArchive& OrvelLocalStore::archive() const
{
    return m_units->archive;
}

UserPreferences OrvelLocalStore::preferences() const
{
    return m_units->settings.preferences();
}

bool OrvelLocalStore::savePreferences(const UserPreferences& preferences)
{
    return m_units->settings.savePreferences(preferences);
}

bool OrvelLocalStore::updatePreferences(const Callback<UserPreferences&>& change)
{
    UserPreferences changed = preferences();
    change(changed);
    if (!savePreferences(changed))
        return false;
    m_units->history.prune(changed.historyRetention);
    return true;
}

DictationAccessList OrvelLocalStore::loadAccessList() const
{
    return m_units->accessList.get();
}

bool OrvelLocalStore::saveAccessList(const DictationAccessList& list)
{
    return m_units->accessList.save(list);
}

GlobalShortcutChoices OrvelLocalStore::loadGlobalShortcutChoices() const
{
    return m_units->settings.shortcutChoices();
}

bool OrvelLocalStore::saveGlobalShortcutChoices(const GlobalShortcutChoices& choices)
{
    return m_units->settings.saveShortcutChoices(choices);
}

std::vector<AppToneProfile> OrvelLocalStore::loadToneProfiles() const
{
    return m_units->settings.toneProfiles();
}

std::optional<AppToneProfile> OrvelLocalStore::toneProfile(const ActiveAppSnapshot& app) const
{
    return m_units->settings.toneProfile(app);
}

std::optional<Date> OrvelLocalStore::lastReadyGuidanceShownAt() const
{
    return defaults().date(readyGuidanceKey);
}

void OrvelLocalStore::setLastReadyGuidanceShownAt(std::optional<Date> date)
{
    if (date)
        defaults().setDate(readyGuidanceKey, *date);
    else
        defaults().remove(readyGuidanceKey);
}

std::vector<DictationHistoryItem> OrvelLocalStore::loadHistory() const
{
    return m_units->history.items();
}

bool OrvelLocalStore::saveHistory(std::vector<DictationHistoryItem> items)
{
    return m_units->history.save(std::move(items));
}

void OrvelLocalStore::addHistoryItem(const DictationHistoryItem& item)
{
    m_units->history.add(item, preferences().historyRetention);
}

std::optional<DictationHistoryItem> OrvelLocalStore::updateHistoryItem(const QUuid& id,
                                                                       const Callback<DictationHistoryItem&>& change)
{
    return m_units->history.update(id, change);
}

std::optional<DictationHistoryItem> OrvelLocalStore::attachRecording(const QUuid& id,
                                                                     const ArchivedRecording& recording)
{
    return updateHistoryItem(id, [&](DictationHistoryItem& item) { recording.attachTo(item); });
}

bool OrvelLocalStore::deleteHistoryItem(const QUuid& id)
{
    return m_units->history.remove(id);
}

bool OrvelLocalStore::clearHistory()
{
    return m_units->history.clear();
}

std::vector<DictionaryEntry> OrvelLocalStore::loadDictionary() const
{
    return m_units->dictionary.entries();
}

bool OrvelLocalStore::saveDictionary(const std::vector<DictionaryEntry>& entries)
{
    return m_units->dictionary.save(entries);
}

std::optional<DictionaryEntry> OrvelLocalStore::addDictionaryEntry(const QString& term, const QString& replacement,
                                                                   const QString& note, DictionaryEntrySource source)
{
    DictionaryEntry entry = m_units->dictionary.makeEntry(preferredNonBlank(term, replacement), note, source);
    if (entry.term.isEmpty() || !m_units->dictionary.add({entry}))
        return std::nullopt;
    return entry;
}

bool OrvelLocalStore::deleteDictionaryEntry(const QUuid& id)
{
    return m_units->dictionary.remove(id);
}

std::expected<std::vector<DictionaryEntry>, QString> OrvelLocalStore::importDictionaryCSV(const QString& text,
                                                                                          const QString& fileName)
{
    return m_units->dictionary.importCSV(text, fileName);
}

std::vector<DictionaryEntry> OrvelLocalStore::promptDictionaryEntries(int limit) const
{
    return m_units->dictionary.promptEntries(limit);
}

std::vector<DictionaryEntry> OrvelLocalStore::learnFromDictation(const QString& text, int limit)
{
    return m_units->learner.learnFromDictation(text, limit);
}

std::vector<DictionaryEntry> OrvelLocalStore::learnFromUserEdit(const QString& inserted, const QString& edited)
{
    return m_units->learner.learnFromUserEdit(inserted, edited);
}

std::optional<DictionaryEntry> OrvelLocalStore::learnCorrection(const QString& correct, const QString& wrong)
{
    return m_units->learner.learnCorrection(correct, wrong);
}

void OrvelLocalStore::loadSecrets(Callback<KeychainStatus> completion)
{
    m_units->secrets.load(std::move(completion));
}

std::optional<SupabaseSession> OrvelLocalStore::loadSession() const
{
    return m_units->secrets.session();
}

void OrvelLocalStore::saveSession(const std::optional<SupabaseSession>& session, Callback<KeychainStatus> completion,
                                  IfUnsaved ifUnsaved)
{
    m_units->secrets.saveSession(session, ifUnsaved, std::move(completion));
}

std::optional<QString> OrvelLocalStore::loadSignInVerifier() const
{
    return m_units->secrets.signInVerifier();
}

void OrvelLocalStore::saveSignInVerifier(const std::optional<QString>& verifier, Callback<KeychainStatus> completion)
{
    m_units->secrets.saveSignInVerifier(verifier, std::move(completion));
}

QString OrvelLocalStore::installID() const
{
    return m_units->secrets.installID();
}

std::optional<AccountProfile> OrvelLocalStore::loadAccountProfile() const
{
    return m_units->accountProfile.stored();
}

bool OrvelLocalStore::saveAccountProfile(const std::optional<AccountProfile>& profile)
{
    return profile ? m_units->accountProfile.save(*profile) : m_units->accountProfile.erase();
}

OrvelAuthState OrvelLocalStore::authState() const
{
    const std::optional<SupabaseSession> session = loadSession();
    if (!session || !session->isUsable(m_units->scheduler.now()))
        return OrvelAuthState::SignedOut{};
    const AccountProfile& profile = m_units->accountProfile.get();
    return OrvelAuthState::SignedIn{session->email, profile.role == "admin" ? AccountPlan::pro : profile.plan};
}

} // namespace tavelin
