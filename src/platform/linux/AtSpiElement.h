// Describes an accessible object in the terms of `FocusedElement`.
#pragma once

#include "platform/Accessibility.h"
#include "platform/linux/AtSpiBus.h"

namespace tavelin {

/// Gives what could be read before the bus's deadline, the text last of all. Bounds are in the screen's own pixels.
std::optional<FocusedElement> describeElement(const AtSpiBus& bus, const AtSpiNode& node);

} // namespace tavelin
