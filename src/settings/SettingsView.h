// The settings page of the control panel: its title, a tab for each pane, and the selected pane.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View SettingsView(ControlPanelViewModel& model);

} // namespace tavelin
