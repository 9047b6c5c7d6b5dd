// The home page: how to dictate, whether it would work now, the usage of the month, and two examples.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

/// Refreshes the quota each time it comes on screen.
View HomeView(ControlPanelViewModel& model);

} // namespace tavelin
