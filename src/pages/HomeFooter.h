// The foot of the home page: the version, and the ways to the About pane.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View HomeFooter(ControlPanelViewModel& model);

} // namespace tavelin
