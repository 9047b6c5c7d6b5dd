// As much as the store keeps, some of it very long, for the pages to show.
#pragma once

#include "base/Date.h"
#include "model/DictationHistoryItem.h"
#include "model/DictionaryEntry.h"

#include <vector>

namespace tavelin::test {

/// 200 records over two months, newest first.
std::vector<DictationHistoryItem> fullHistory(Date now);
/// 2,000 terms of every source.
std::vector<DictionaryEntry> fullDictionary(Date now);

} // namespace tavelin::test
