// The dictionary page: the user's terms in two columns, to be filtered, added to, imported and exported.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

/// A term left in the model's `dictTermDraft` is taken into the add panel, for the user to confirm.
View DictionaryView(ControlPanelViewModel& model);

} // namespace tavelin
