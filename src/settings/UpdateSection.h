// The block of the about pane that says where the update cycle stands, and offers its next step.
#pragma once

#include "base/Date.h"
#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View UpdateSection(ControlPanelViewModel& model);

/// Names today and yesterday in words.
QString lastCheckedText(Date checkedAt, Date now);

} // namespace tavelin
