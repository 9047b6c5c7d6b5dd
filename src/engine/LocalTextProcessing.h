// The clean-up that every transcript gets on the device: dictionary replacements and the removal of filler words.
#pragma once

#include "model/DictationMetadata.h"
#include "model/DictionaryEntry.h"

#include <QString>

#include <span>
#include <vector>

namespace tavelin {

/// The entries whose preferred form occurs in the text, whatever its case and accents; the longest first.
std::vector<DictionaryTermMatch> matchingDictionaryTerms(const QString& text, std::span<const DictionaryEntry> entries,
                                                         std::size_t limit);

/// Replaces known misrecognitions by their entries' preferred forms, but never inside a longer Latin word.
QString applyDictionary(const QString& text, std::span<const DictionaryEntry> entries);

/// Drops hesitations and repeats, and carries out a spoken self-correction. The result may be empty.
QString removeFillerWords(const QString& text);

/// Without the white space and punctuation at either end.
QString trimPunctuation(const QString& text);

} // namespace tavelin
