// Everything the application keeps between runs, in the user defaults and the keychain. Main thread only.
//
// Reads are cheap and give the fall-back (the default record, an empty list) when nothing readable is stored. A save
// that returns false has changed nothing, and the log says why.
#pragma once

#include "base/Scheduler.h"
#include "model/Account.h"
#include "model/AppToneProfile.h"
#include "model/AudioRecordingArchive.h"
#include "model/DictationAccessList.h"
#include "model/DictationHistoryItem.h"
#include "model/DictionaryEntry.h"
#include "model/FocusedTextContext.h"
#include "model/GlobalShortcutChoices.h"
#include "model/OrvelUIState.h"
#include "model/UserPreferences.h"
#include "model/store/IfUnsaved.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace tavelin {

class OrvelLocalStore {
public:
    OrvelLocalStore(UserDefaults& defaults, Keychain& keychain, const AudioRecordingArchive& archive,
                    Scheduler& scheduler);
    ~OrvelLocalStore();

    /// For the few keys that other modules keep themselves.
    UserDefaults& defaults() const;
    const AudioRecordingArchive& archive() const;

    // Settings

    UserPreferences preferences() const;
    bool savePreferences(const UserPreferences& preferences);
    /// Saves the change, then prunes the history to the retention.
    bool updatePreferences(const Callback<UserPreferences&>& change);

    DictationAccessList loadAccessList() const;
    bool saveAccessList(const DictationAccessList& list);

    /// Both run the one-time shortcut migrations first.
    GlobalShortcutChoices loadGlobalShortcutChoices() const;
    bool saveGlobalShortcutChoices(const GlobalShortcutChoices& choices);

    std::vector<AppToneProfile> loadToneProfiles() const;
    /// By bundle identifier, else by name; nothing while personalisation is off.
    std::optional<AppToneProfile> toneProfile(const ActiveAppSnapshot& app) const;

    std::optional<Date> lastReadyGuidanceShownAt() const;
    void setLastReadyGuidanceShownAt(std::optional<Date> date);

    // History, newest first. An item that is pruned, deleted or cleared takes its recording with it.

    std::vector<DictationHistoryItem> loadHistory() const;
    /// Stores the first 200 items, and touches no recording.
    bool saveHistory(std::vector<DictationHistoryItem> items);
    void addHistoryItem(const DictationHistoryItem& item);
    /// These two give the changed item, or nothing when it is gone or could not be saved.
    std::optional<DictationHistoryItem> updateHistoryItem(const QUuid& id,
                                                          const Callback<DictationHistoryItem&>& change);
    std::optional<DictationHistoryItem> attachRecording(const QUuid& id, const ArchivedRecording& recording);
    bool deleteHistoryItem(const QUuid& id);
    /// Also removes any unreadable history that was set aside.
    bool clearHistory();

    // Dictionary, newest addition first. Operations give the entries they stored, for the caller to synchronise.

    std::vector<DictionaryEntry> loadDictionary() const;
    bool saveDictionary(const std::vector<DictionaryEntry>& entries);
    /// Replaces any entry of the same spelling, ignoring case. A blank term adds nothing.
    std::optional<DictionaryEntry> addDictionaryEntry(const QString& term, const QString& replacement,
                                                      const QString& note, DictionaryEntrySource source);
    bool deleteDictionaryEntry(const QUuid& id);
    /// Adds the whole file in one write, or nothing; the error is the message for the user. Entries in file order.
    std::expected<std::vector<DictionaryEntry>, QString> importDictionaryCSV(const QString& text,
                                                                             const QString& fileName);
    /// The first entries with distinct, non-blank terms.
    std::vector<DictionaryEntry> promptDictionaryEntries(int limit) const;

    std::vector<DictionaryEntry> learnFromDictation(const QString& text, int limit);
    /// A correction teaches when it is seen for the second time.
    std::vector<DictionaryEntry> learnFromUserEdit(const QString& inserted, const QString& edited);
    std::optional<DictionaryEntry> learnCorrection(const QString& correct, const QString& wrong);

    // Account. Secrets are read from memory, and are absent until `loadSecrets` has succeeded or they are saved.

    /// Call at start, and wherever the secrets must be there: it joins a load under way, retries one that failed,
    /// and otherwise just completes. Completions are queued, here and below.
    void loadSecrets(Callback<KeychainStatus> completion = {});

    std::optional<SupabaseSession> loadSession() const;
    /// Readers see the change at once. Nothing removes the session, which stays gone for this run even on failure.
    void saveSession(const std::optional<SupabaseSession>& session, Callback<KeychainStatus> completion = {},
                     IfUnsaved ifUnsaved = IfUnsaved::revert);

    /// The PKCE verifier of a sign-in that was begun here and is waiting for its callback.
    std::optional<QString> loadSignInVerifier() const;
    void saveSignInVerifier(const std::optional<QString>& verifier, Callback<KeychainStatus> completion = {});

    /// Made on first use. The keychain and the defaults each hold a copy that restores the other.
    QString installID() const;

    std::optional<AccountProfile> loadAccountProfile() const;
    bool saveAccountProfile(const std::optional<AccountProfile>& profile);

    /// From what is stored, without asking the backend.
    OrvelAuthState authState() const;

private:
    struct Units;
    std::unique_ptr<Units> m_units;
};

} // namespace tavelin
