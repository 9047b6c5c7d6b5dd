/*
 * Keeps the dictation history, newest first, and the recordings that belong to it in step. Changes
 * work on a copy of the list, save it, and then delete the recordings of items that are no longer
 * stored. That order matters, because the deletion compares the earlier list with the stored one.
 * Saving reuses the JSON bytes of unchanged items from a cache held by id.
 */
#include "model/store/HistoryStore.h"

#include <QByteArrayList>
#include <QSet>

#include <algorithm>

namespace tavelin {
namespace {

void cutToCapacity(HistoryStore::Items& items)
{
    constexpr std::size_t capacity = 200;
    // New items go in at the front, so the cut takes the oldest from the end.
    items.resize(std::min(items.size(), capacity));
}

} // namespace

HistoryStore::HistoryStore(UserDefaults& defaults, const AudioRecordingArchive& archive, const Clock& clock)
    : m_archive(archive)
    , m_clock(clock)
    , m_items(defaults, "orvel.history", {}, [&clock](Items& items) { stampUndated(items, clock.now()); })
{
}

const HistoryStore::Items& HistoryStore::items() const
{
    return m_items.get();
}

bool HistoryStore::save(Items items)
{
    cutToCapacity(items);
    // The encoder receives the tidied list, so the cached bytes match the items as they are
    // written.
    return m_items.save(std::move(items), [this](const Items& tidied) { return encode(tidied); });
}

void HistoryStore::add(const DictationHistoryItem& item, HistoryRetention retention)
{
    // The item is not stored, so its recording would have no owner. Items already in the history
    // stay; prune deals with those.
    if (retention == HistoryRetention::never) {
        m_archive.deleteRecordings({&item, 1});
        return;
    }
    Items all = items();
    all.insert(all.begin(), item);
    // Dates must be set before retention is applied, since it compares createdAt with the cutoff.
    stampUndated(all, m_clock.now());
    save(applyHistoryRetention(all, retention));
    // The list includes the new item, so its recording goes too if the item did not end up stored.
    deleteDroppedRecordings(all);
}

std::optional<DictationHistoryItem> HistoryStore::update(const QUuid& id, const Callback<DictationHistoryItem&>& change)
{
    Items all = items();
    const auto found = std::ranges::find(all, id, &DictationHistoryItem::id);
    if (found == all.end())
        return std::nullopt;
    change(*found);
    // Copied before the list is moved into save, which would leave the reference dangling.
    DictationHistoryItem changed = *found;
    if (!save(std::move(all)))
        return std::nullopt;
    return changed;
}

void HistoryStore::prune(HistoryRetention retention)
{
    if (retention == HistoryRetention::forever)
        return;
    if (retention == HistoryRetention::never) {
        clear();
        return;
    }
    // A copy, because items() returns a reference to the very list that save replaces.
    const Items before = items();
    Items kept = applyHistoryRetention(before, retention);
    // Without a dropped item there is no write and no search for recordings.
    if (kept.size() < before.size() && save(std::move(kept)))
        deleteDroppedRecordings(before);
}

bool HistoryStore::remove(const QUuid& id)
{
    const Items before = items();
    Items kept = before;
    // An unknown id counts as success, with no write.
    if (std::erase_if(kept, [&](const DictationHistoryItem& item) { return item.id == id; }) == 0)
        return true;
    const bool saved = save(std::move(kept));
    deleteDroppedRecordings(before);
    return saved;
}

bool HistoryStore::clear()
{
    const Items before = items();
    // Nothing is written, so that clearing works on a full disk too.
    const bool cleared = m_items.erase();
    // Drops the cached copies as well, so cleared dictations do not stay in this map.
    m_lastEncoded.clear();
    deleteDroppedRecordings(before);
    return cleared;
}

HistoryStore::Items HistoryStore::applyHistoryRetention(Items items, HistoryRetention retention) const
{
    // Both limits apply, first the count and then the age: of 240 items, 200 remain, less those
    // dated before the cutoff. An item dated exactly at the cutoff stays.
    cutToCapacity(items);
    if (const std::optional<Date> cutoff = cutoffDate(retention, m_clock.now()))
        std::erase_if(items, [&](const DictationHistoryItem& item) { return item.createdAt < *cutoff; });
    return items;
}

/// Goes by what is stored now, so a save that failed costs no stored item its recording.
void HistoryStore::deleteDroppedRecordings(const Items& before) const
{
    QSet<QUuid> kept;
    for (const DictationHistoryItem& item : items())
        kept.insert(item.id);
    for (const DictationHistoryItem& item : before) {
        if (!kept.contains(item.id))
            m_archive.deleteRecordings({&item, 1});
    }
}

/// Every dictation saves the history several times, on the main thread, changing one item: reuse the others' bytes.
QByteArray HistoryStore::encode(const Items& items)
{
    QHash<QUuid, EncodedItem> encoded;
    QByteArrayList elements;
    for (const DictationHistoryItem& item : items) {
        // An id without a cached entry yields a default one, whose empty bytes lead to encoding
        // below.
        EncodedItem last = m_lastEncoded.take(item.id);
        // The whole item is compared, not just its id, so a change to any compared field is
        // encoded anew. Reuse therefore does not depend on whether the last write succeeded.
        if (last.bytes.isEmpty() || last.item != item)
            last = {item, json::encode(item)};
        elements.append(last.bytes);
        encoded.emplace(item.id, std::move(last));
    }
    // Replacing the whole map forgets items that have left the history.
    m_lastEncoded = std::move(encoded);
    // The joined elements form a JSON array; an empty history gives [].
    return '[' + elements.join(',') + ']';
}

} // namespace tavelin
