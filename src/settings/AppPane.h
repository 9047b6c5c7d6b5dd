// How the application behaves on the desktop, where it may take dictation, and what it is permitted to do.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View AppPane(ControlPanelViewModel& model);

} // namespace tavelin
