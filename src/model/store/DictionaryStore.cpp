/*
 * Holds the dictionary as one ordered list with the latest additions in front. Changes build a
 * complete new list and pass it to save, whose result tells whether it was stored. Keys are
 * compared without regard to case, so a new entry displaces an older one of the same spelling, and
 * CSV import goes through the same path as other additions.
 */
#include "model/store/DictionaryStore.h"

#include "base/Text.h"
#include "model/DictionaryCSV.h"
#include "model/L10n.h"

#include <algorithm>
#include <ranges>

namespace tavelin {

DictionaryStore::DictionaryStore(UserDefaults& defaults, const Clock& clock)
    : m_clock(clock)
    , m_entries(defaults, "orvel.dictionary", {}, [&clock](Entries& entries) {
        // Normalising and dating are handed to the stored value as its tidying step. The clock is
        // captured by reference, so it must outlive the store.
        std::ranges::for_each(entries, &DictionaryEntry::normalize);
        stampUndated(entries, clock.now());
    })
{
}

const DictionaryStore::Entries& DictionaryStore::entries() const
{
    return m_entries.get();
}

QSet<QString> DictionaryStore::lowerCasedKeys() const
{
    QSet<QString> keys;
    for (const DictionaryEntry& entry : entries())
        keys.insert(entry.key().toLower());
    return keys;
}

DictionaryStore::Entries DictionaryStore::promptEntries(int limit) const
{
    Entries chosen;
    QSet<QString> seen;
    for (const DictionaryEntry& entry : entries()) {
        // Only chosen entries count towards the limit, so blank keys and repeats take no place. A
        // limit of zero or less gives an empty list.
        if (std::ssize(chosen) >= limit)
            break;
        const QString key = entry.key().toLower();
        if (key.isEmpty() || seen.contains(key))
            continue;
        // The first entry with a key wins, which is the one nearest the front.
        seen.insert(key);
        chosen.push_back(entry);
    }
    return chosen;
}

DictionaryEntry DictionaryStore::makeEntry(const QString& term, const QString& note, DictionaryEntrySource source) const
{
    return {.term = term.trimmed(), .note = note.trimmed(), .source = source, .createdAt = m_clock.now()};
}

bool DictionaryStore::save(Entries entries)
{
    return m_entries.save(std::move(entries));
}

bool DictionaryStore::add(const Entries& additions)
{
    Entries merged;
    QSet<QString> added;
    // Walking backwards puts the last addition foremost and lets it win over earlier duplicates:
    // adding a, B, b gives b, a, followed by the old entries other than those two.
    for (const DictionaryEntry& entry : additions | std::views::reverse) {
        if (const QString key = text::foldCase(entry.key()); !added.contains(key)) {
            added.insert(key);
            merged.push_back(entry);
        }
    }
    std::ranges::copy_if(entries(), std::back_inserter(merged),
                         [&](const DictionaryEntry& entry) { return !added.contains(text::foldCase(entry.key())); });
    return save(std::move(merged));
}

bool DictionaryStore::remove(const QUuid& id)
{
    Entries kept = entries();
    // An unknown id counts as success and writes nothing; otherwise the result is that of the
    // save.
    return std::erase_if(kept, [&](const DictionaryEntry& entry) { return entry.id == id; }) == 0
        || save(std::move(kept));
}

std::expected<DictionaryStore::Entries, QString> DictionaryStore::importCSV(const QString& text,
                                                                            const QString& fileName)
{
    const std::vector<DictionaryCSVEntry> rows = parseDictionaryCSV(text).entries;
    if (rows.empty())
        return std::unexpected(dictionaryCSVNoEntriesMessage(fileName));

    const QSet<QString> known = lowerCasedKeys();
    const qsizetype currentCount = std::ssize(entries());
    // Rows with a known term replace an entry and need no room: of 10 rows with 4 known, 6 count.
    const qsizetype newCount =
        std::ranges::count_if(rows, [&](const DictionaryCSVEntry& row) { return !known.contains(row.term.toLower()); });
    // Checked before anything is stored, so a file that does not fit is refused whole instead of
    // being imported in part.
    if (newCount > dictionaryRoom(currentCount))
        return std::unexpected(dictionaryCSVCapacityMessage(currentCount, newCount));

    Entries imported;
    for (const DictionaryCSVEntry& row : rows)
        imported.push_back(makeEntry(row.term, row.note, DictionaryEntrySource::imported));
    if (!add(imported))
        return std::unexpected(L10n::text("无法保存词典。", "The dictionary could not be saved."));
    // In the order of the file, whereas the dictionary now has the last row in front.
    return imported;
}

} // namespace tavelin
