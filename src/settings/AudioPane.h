// The microphone, the interaction sounds, and a short test of the input level.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View AudioPane(ControlPanelViewModel& model);

} // namespace tavelin
