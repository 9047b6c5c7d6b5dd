// The languages of the interface, of dictation and of translation, and how a dictation is tidied up.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View LanguagePane(ControlPanelViewModel& model);

} // namespace tavelin
