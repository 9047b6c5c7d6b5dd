// Keeps stored values that cannot be read, which may be someone's whole dictionary, for recovery by hand.
#pragma once

#include "platform/UserDefaults.h"

namespace tavelin {

/// Moves the value to "<key>.unreadable-1", or the next number that is free.
bool setAside(UserDefaults& defaults, const QString& key);
bool removeSetAside(UserDefaults& defaults, const QString& key);

} // namespace tavelin
