// The account page of the control panel: the sign-in form, or the pane of the signed-in account's plan.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View AccountView(ControlPanelViewModel& model);

} // namespace tavelin
