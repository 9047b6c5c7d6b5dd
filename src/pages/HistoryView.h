// The history page: the stored dictations by day, to be searched, copied, exported and deleted.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View HistoryView(ControlPanelViewModel& model);

} // namespace tavelin
