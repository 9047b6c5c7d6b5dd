// The left column of the control panel: the brand with the plan badge, the content pages, and the ways to the
// account and the settings.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View SidebarView(ControlPanelViewModel& model);

/// "GUEST", "FREE" or "PRO", in both interface languages.
View PlanPill(bool isSignedIn, bool isPro);

} // namespace tavelin
