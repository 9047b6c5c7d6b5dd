// Whether a phrase put at the caret needs a space to stand apart from the word before it. Fields on some systems space
// a pasted phrase by themselves; no toolkit here does, so the paste does it for them.
#pragma once

#include <QStringView>

namespace tavelin {

/// True when what stands right before the caret ends in a letter, a digit or closing punctuation, the text begins with
/// a letter or digit, and both are of scripts that separate words with spaces. False at the start of a field, after
/// white space, and next to text written without spaces, such as Chinese, Japanese or Thai.
bool needsSpaceBefore(QStringView text, QStringView beforeCaret);

} // namespace tavelin
