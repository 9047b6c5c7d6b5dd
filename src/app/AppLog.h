// The shell's name in the log.
#pragma once

#include "base/Log.h"

namespace tavelin {

inline constexpr Logger appLog{"OrvelApp"};

} // namespace tavelin
