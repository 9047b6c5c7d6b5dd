// Owns the real services behind `DesktopPlatform`. Making it is cheap: each connects when it is first used.
#pragma once

#include "platform/DesktopPlatform.h"
#include "platform/linux/AtSpiAccessibility.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/X11ClickMonitor.h"
#include "platform/linux/X11Clipboard.h"
#include "platform/linux/X11Keyboard.h"
#include "platform/linux/X11Workspace.h"

namespace tavelin {

class LinuxDesktop {
public:
    LinuxDesktop(Scheduler& scheduler, SoundServer& sound);

    DesktopPlatform platform();

    /// Queues the task once the permissions can be believed, normally within a few milliseconds. Whatever checks them
    /// at launch has to wait for this: until then the microphone and accessibility count as missing.
    void whenReady(Callback<> task);

private:
    X11Keyboard m_keyboard;
    AtSpiAccessibility m_accessibility;
    X11Clipboard m_clipboard;
    X11Clipboard m_primarySelection;
    X11Workspace m_workspace;
    LinuxPermissions m_permissions;
    X11ClickMonitor m_outsideClicks;
};

} // namespace tavelin
