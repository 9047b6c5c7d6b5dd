// Whether a phrase put at the caret needs a space to stand apart from the word before it. Fields on some systems space
// a pasted phrase by themselves; no toolkit here does, so the paste does it for them.
#pragma once

#include "platform/Accessibility.h"

#include <QStringView>

namespace tavelin {

/// True when what stands right before the caret ends in a letter, a digit or closing punctuation, the text begins with
/// a letter or digit, and both are of scripts that separate words with spaces. A straight quote counts as closing only
/// after a letter, a digit or closing punctuation, a quote that closes included. False at the start of a field, after
/// white space, after an opening quote, and next to text written without spaces, such as Chinese, Japanese or Thai, or
/// to punctuation that follows such text. Only the last `graphemesBeforeCaret` graphemes of what stands before the
/// caret are looked at.
bool needsSpaceBefore(QStringView text, QStringView beforeCaret);

} // namespace tavelin
