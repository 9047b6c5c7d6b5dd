// The dictation history, its retention rule, and the recordings that live exactly as long as its items.
#pragma once

#include "base/Scheduler.h"
#include "model/AudioRecordingArchive.h"
#include "model/DictationHistoryItem.h"
#include "model/store/StoredValue.h"

#include <QHash>

namespace tavelin {

// Keeps the dictation items in one StoredValue, beside a table that pairs an item with its bytes
// under the item's id. The retention is passed in with each add and prune, since the store has no
// field for it. The defaults, the archive and the clock are held by reference, so all three must
// outlive the store.
class HistoryStore {
public:
    using Items = std::vector<DictationHistoryItem>;

    HistoryStore(UserDefaults& defaults, const AudioRecordingArchive& archive, const Clock& clock);

    const Items& items() const;
    bool save(Items items);

    void add(const DictationHistoryItem& item, HistoryRetention retention);
    std::optional<DictationHistoryItem> update(const QUuid& id, const Callback<DictationHistoryItem&>& change);
    void prune(HistoryRetention retention);
    bool remove(const QUuid& id);
    bool clear();

private:
    struct EncodedItem {
        DictationHistoryItem item;
        QByteArray bytes;
    };

    Items applyHistoryRetention(Items items, HistoryRetention retention) const;
    void deleteDroppedRecordings(const Items& before) const;
    QByteArray encode(const Items& items);

    const AudioRecordingArchive& m_archive;
    const Clock& m_clock;
    StoredValue<Items> m_items;
    QHash<QUuid, EncodedItem> m_lastEncoded;
};

} // namespace tavelin
