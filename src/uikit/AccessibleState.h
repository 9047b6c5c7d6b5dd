// Tells screen readers what a button shows only by its looks.
#pragma once

#include "uikit/View.h"

namespace tavelin {

/// Both take a `Button` as it was made, before any modifier.
View announcingChecked(View button, const Prop<bool>& isChecked);
/// For a button that is named after its purpose, and so does not say what it is set to.
View announcingValue(View button, const Prop<QString>& value);

} // namespace tavelin
