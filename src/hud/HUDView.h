// What each state of the HUD looks like and says.
#pragma once

#include "hud/RecordingHUDModel.h"
#include "uikit/View.h"

namespace tavelin {

/// The buttons read the model's callbacks when they are clicked.
View HUDView(const HUDState& state, RecordingHUDModel& model);

} // namespace tavelin
