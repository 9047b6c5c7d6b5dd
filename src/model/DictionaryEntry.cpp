/*
 * Merges term and replacement into one spelling, which is taken before the replacement is cleared.
 */
#include "model/DictionaryEntry.h"

#include "model/TextHelpers.h"

namespace tavelin {

QString DictionaryEntry::key() const
{
    return preferredNonBlank(term, replacement);
}

void DictionaryEntry::normalize()
{
    term = key();
    replacement.clear();
}

} // namespace tavelin
