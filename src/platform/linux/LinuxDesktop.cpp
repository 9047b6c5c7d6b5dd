/*
 * Builds the desktop services around one scheduler and passes them on together.
 */
#include "platform/linux/LinuxDesktop.h"

namespace tavelin {

// The permissions are given the accessibility and keyboard members, so the class must keep those
// two declared before `m_permissions`.
LinuxDesktop::LinuxDesktop(Scheduler& scheduler, SoundServer& sound)
    : m_keyboard(scheduler)
    , m_accessibility(scheduler)
    , m_clipboard(scheduler, X11Clipboard::Selection::clipboard)
    , m_primarySelection(scheduler, X11Clipboard::Selection::primary)
    , m_permissions(scheduler, sound, m_accessibility, m_keyboard)
    , m_outsideClicks(scheduler)
{
}

DesktopPlatform LinuxDesktop::platform()
{
    return {m_keyboard, m_accessibility, m_clipboard, m_primarySelection, m_workspace, m_permissions, m_outsideClicks};
}

void LinuxDesktop::whenReady(Callback<> task)
{
    m_permissions.whenReady(std::move(task));
}

} // namespace tavelin
