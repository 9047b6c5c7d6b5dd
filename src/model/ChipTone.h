// The meaning that the colour of a status chip carries.
#pragma once

namespace tavelin {

enum class ChipTone { good, bad, busy, neutral, info };

} // namespace tavelin
