// How the dictionary page narrows its list.
#pragma once

#include "base/Enum.h"
#include "model/DictionaryEntry.h"

#include <QString>

#include <vector>

namespace tavelin {

enum class SourceFilter { all, automatic, manual, imported };
constexpr auto rawValues(SourceFilter)
{
    return std::array{"all", "automatic", "manual", "imported"};
}

QString titleOf(SourceFilter filter);

/// Searches the spelling and the note, and keeps the order.
std::vector<DictionaryEntry> filteredEntries(const std::vector<DictionaryEntry>& dictionary, SourceFilter filter,
                                             const QString& searchText);

} // namespace tavelin
