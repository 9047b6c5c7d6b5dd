// Grows the dictionary without the user's help: from dictation results, and from corrections made to them.
#pragma once

#include "model/store/DictionaryStore.h"

#include <map>

namespace tavelin {

class DictionaryLearner {
public:
    /// When each correction was first seen since it last taught.
    using Sightings = std::map<QString, Date>;

    DictionaryLearner(DictionaryStore& dictionary, UserDefaults& defaults, const Clock& clock);

    DictionaryStore::Entries learnFromDictation(const QString& text, int limit);
    DictionaryStore::Entries learnFromUserEdit(const QString& inserted, const QString& edited);
    std::optional<DictionaryEntry> learnCorrection(const QString& correctForm, const QString& wrongForm);

private:
    DictionaryStore& m_dictionary;
    const Clock& m_clock;
    StoredValue<Sightings> m_sightings;
};

} // namespace tavelin
