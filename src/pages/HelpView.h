// The help pane of the settings page: a few searchable topics, and the ways to reach us.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View HelpView(ControlPanelViewModel& model);

} // namespace tavelin
