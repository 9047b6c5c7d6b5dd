// The personal dictionary, and the changes that the user makes to it.
#pragma once

#include "base/Scheduler.h"
#include "model/DictionaryEntry.h"
#include "model/store/StoredValue.h"

#include <QSet>

namespace tavelin {

class DictionaryStore {
public:
    using Entries = std::vector<DictionaryEntry>;

    DictionaryStore(UserDefaults& defaults, const Clock& clock);

    const Entries& entries() const;
    QSet<QString> lowerCasedKeys() const;
    Entries promptEntries(int limit) const;

    DictionaryEntry makeEntry(const QString& term, const QString& note, DictionaryEntrySource source) const;

    bool save(Entries entries);
    /// Puts each entry at the front in turn, in place of any of the same spelling.
    bool add(const Entries& additions);
    bool remove(const QUuid& id);
    std::expected<Entries, QString> importCSV(const QString& text, const QString& fileName);

private:
    const Clock& m_clock;
    StoredValue<Entries> m_entries;
};

} // namespace tavelin
