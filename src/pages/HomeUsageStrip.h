// The block of the home page with the cloud quota of the month and the statistics of the last 30 days.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View HomeUsageStrip(ControlPanelViewModel& model);

} // namespace tavelin
