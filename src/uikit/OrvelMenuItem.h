// One row of a dropdown or context menu.
#pragma once

#include "base/Callback.h"

#include <QString>

namespace tavelin {

/// An item without an action is a separator.
struct OrvelMenuItem {
    QString title;
    bool isSelected = false;
    bool isDestructive = false;
    Callback<> action;
};

} // namespace tavelin
