/*
 * Feeds the dictionary from two sources. Terms found in a dictation are added at once if unknown,
 * whereas a correction made by the user must be seen twice before it teaches. First sightings are
 * kept in the defaults between runs, and the dictionary store does the saving of entries.
 */
#include "model/store/DictionaryLearner.h"

#include "base/Text.h"
#include "model/DictionaryCSV.h"
#include "model/EditDiffLearner.h"
#include "model/LearnCandidates.h"

#include <algorithm>

namespace tavelin {
namespace {

constexpr qsizetype mostMisrecognitions = 5;

void forgetOldest(DictionaryLearner::Sightings& sightings)
{
    constexpr std::size_t capacity = 200;
    constexpr std::ptrdiff_t keptWhenFull = 150;
    if (sightings.size() <= capacity)
        return;
    // The map is ordered by key, so a copy is sorted by date to find the newest. At 201 sightings
    // 51 go, which leaves room for 50 more before the next trim.
    std::vector<std::pair<QString, Date>> byDate(sightings.begin(), sightings.end());
    std::ranges::stable_sort(byDate, {}, &std::pair<QString, Date>::second);
    sightings = {byDate.end() - keptWhenFull, byDate.end()};
}

} // namespace

DictionaryLearner::DictionaryLearner(DictionaryStore& dictionary, UserDefaults& defaults, const Clock& clock)
    : m_dictionary(dictionary)
    , m_clock(clock)
    , m_sightings(defaults, "orvel.editObservationLog")
{
}

DictionaryStore::Entries DictionaryLearner::learnFromDictation(const QString& text, int limit)
{
    const QSet<QString> known = m_dictionary.lowerCasedKeys();
    DictionaryStore::Entries learned;
    for (const QString& term : extractLearnCandidates(text, limit)) {
        if (!known.contains(term.toLower()))
            learned.push_back(
                m_dictionary.makeEntry(term, "自动学习：来自成功听写结果", DictionaryEntrySource::automatic));
    }
    // The store puts each addition at the front in turn, so handing them over reversed leaves the
    // first candidate foremost. A failed save reports nothing as learned.
    if (learned.empty() || !m_dictionary.add({learned.rbegin(), learned.rend()}))
        return {};
    return learned;
}

DictionaryStore::Entries DictionaryLearner::learnFromUserEdit(const QString& inserted, const QString& edited)
{
    const auto pairs = EditDiffLearner::learnReplacementPairs(inserted, edited);
    if (pairs.empty())
        return {};
    DictionaryStore::Entries learned;
    Sightings sightings = m_sightings.get();
    for (const EditDiffLearner::ReplacementPair& pair : pairs) {
        // The first sighting is only noted. The second removes the note and teaches, so a third
        // starts the count again.
        if (sightings.erase(pair.key()) == 0)
            sightings.emplace(pair.key(), m_clock.now());
        else if (const std::optional<DictionaryEntry> entry = learnCorrection(pair.correct, pair.wrong))
            learned.push_back(*entry);
    }
    forgetOldest(sightings);
    m_sightings.save(std::move(sightings));
    return learned;
}

std::optional<DictionaryEntry> DictionaryLearner::learnCorrection(const QString& correctForm, const QString& wrongForm)
{
    const QString correct = correctForm.trimmed();
    const QString wrong = wrongForm.trimmed();
    if (correct.isEmpty() || wrong.isEmpty() || correct == wrong)
        return std::nullopt;

    // Works on a copy, so the stored entries change only through the save at the end.
    DictionaryStore::Entries entries = m_dictionary.entries();
    auto entry = std::ranges::find_if(
        entries, [&](const DictionaryEntry& candidate) { return text::equalsIgnoringCase(candidate.key(), correct); });
    if (entry == entries.end()) {
        // A full dictionary refuses new terms, but existing entries can still gain
        // misrecognitions.
        if (std::ssize(entries) >= dictionaryCapacity)
            return std::nullopt;
        // Inserting invalidates the old iterator, so it is replaced by the one returned.
        entry =
            entries.insert(entries.begin(),
                           m_dictionary.makeEntry(correct, "自动学习：来自用户编辑", DictionaryEntrySource::automatic));
    }

    QStringList& forms = entry->misrecognitions;
    // Already known: the entry is returned without a write, and counts as learned for the caller.
    if (forms.contains(wrong))
        return *entry;
    forms.append(wrong);
    // The oldest form gives way: with a, b, c, d, e stored, adding f leaves b to f.
    forms = forms.last(std::min(forms.size(), mostMisrecognitions));
    return m_dictionary.save(entries) ? std::optional(*entry) : std::nullopt;
}

} // namespace tavelin
