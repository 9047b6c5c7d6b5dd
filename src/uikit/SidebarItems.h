// The two kinds of button in the sidebar of the control panel. The caller decides which one is active.
#pragma once

#include "uikit/View.h"

namespace tavelin {

View SidebarNavItem(Prop<QString> title, Prop<QString> systemImage, Prop<bool> isActive, Callback<> action);

/// The label is spoken, and is its tooltip.
View SidebarIconButton(Prop<QString> systemImage, Prop<QString> accessibilityLabel, Prop<bool> isActive,
                       Callback<> action);

} // namespace tavelin
