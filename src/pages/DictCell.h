// One cell of the dictionary grid: a spelling, its note and where it came from.
#pragma once

#include "model/DictionaryEntry.h"
#include "uikit/View.h"

namespace tavelin {

constexpr double dictCellHeight = 39;
/// From the leading edge of a cell to its content.
constexpr double dictCellInset = 6;

View DictCell(const DictionaryEntry& entry, const Callback<>& onCopy, const Callback<>& onDelete);

} // namespace tavelin
