// The statistics of a Pro account: the streak of days, the dictations of the week and the characters of the month.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View StatBand(const ControlPanelViewModel& model);

} // namespace tavelin
