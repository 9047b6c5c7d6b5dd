// The system services that the desktop integration stands on, to be handed over together.
#pragma once

#include "platform/Accessibility.h"
#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/OutsideClickMonitor.h"
#include "platform/SystemPermissions.h"
#include "platform/Workspace.h"

namespace tavelin {

struct DesktopPlatform {
    Keyboard& keyboard;
    Accessibility& accessibility;
    Clipboard& clipboard;
    Clipboard& primarySelection; ///< The text last selected, which is what terminals paste.
    Workspace& workspace;
    SystemPermissions& permissions;
    OutsideClickMonitor& outsideClicks;
};

} // namespace tavelin
