// The two moving pictures of the HUD.
#pragma once

#include "uikit/View.h"

namespace tavelin {

/// Bars that swell with the voice, from the middle outwards. The level is a root mean square between 0 and 1.
View LevelMeter(Prop<float> level);

/// Three dots that rise in turn.
View ThinkingIndicator();

} // namespace tavelin
