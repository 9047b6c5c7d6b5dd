// All units of the engine log under the controller's name.
#pragma once

#include "base/Log.h"

namespace tavelin {

inline constexpr Logger engineLog{"DictationController"};

} // namespace tavelin
