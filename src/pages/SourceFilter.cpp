/*
 * Narrows a dictionary to the entries that pass both a source filter and a text search, and gives
 * each filter its label.
 */
#include "pages/SourceFilter.h"

#include "model/L10n.h"
#include "pages/SearchQuery.h"

#include <algorithm>
#include <iterator>

namespace tavelin {
namespace {

bool admits(SourceFilter filter, DictionaryEntrySource source)
{
    switch (filter) {
    case SourceFilter::all: return true;
    case SourceFilter::automatic: return source == DictionaryEntrySource::automatic;
    case SourceFilter::manual: return source == DictionaryEntrySource::manual;
    case SourceFilter::imported: return source == DictionaryEntrySource::imported;
    }
    // Reached only by a value outside the enumerators, which admits nothing.
    return false;
}

} // namespace

QString titleOf(SourceFilter filter)
{
    // Follows the order of the enumerators, which serve as the index: manual is 2 and gives "手动".
    constexpr std::array titles{"全部", "自动学到", "手动", "导入"};
    return L10n::localizedPhrase(titles.at(std::size_t(filter)));
}

std::vector<DictionaryEntry> filteredEntries(const std::vector<DictionaryEntry>& dictionary, SourceFilter filter,
                                             const QString& searchText)
{
    // Prepared once for the whole list: " Qt " becomes "qt", which finds a note "Qt tools".
    const SearchQuery query(searchText);
    std::vector<DictionaryEntry> found;
    std::ranges::copy_if(dictionary, std::back_inserter(found), [&](const DictionaryEntry& entry) {
        return admits(filter, entry.source) && query.isFoundIn(entry.key(), entry.note);
    });
    return found;
}

} // namespace tavelin
