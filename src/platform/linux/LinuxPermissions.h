// Tells from the services themselves what this application may use.
#pragma once

#include "base/Scheduler.h"
#include "platform/SystemPermissions.h"

namespace tavelin {

class AtSpiAccessibility;
class SoundServer;
class X11Keyboard;

class LinuxPermissions final : public SystemPermissions {
public:
    LinuxPermissions(Executor& home, SoundServer& sound, AtSpiAccessibility& accessibility, X11Keyboard& keyboard);

    /// Queues the task once the sound server and the accessibility bus have answered, or were found missing. Until
    /// then both count as missing.
    void whenReady(Callback<> task);

    /// Accessibility is reported as last seen, and looked at again in the background.
    bool isGranted(SystemPermission permission) override;
    void request(SystemPermission permission, Callback<bool> completion) override;

private:
    void probeAccessibility(Callback<> completion);

    Executor& m_home;
    SoundServer& m_sound;
    AtSpiAccessibility& m_accessibility;
    X11Keyboard& m_keyboard;
    bool m_busAnswers = false;
    bool m_probing = false;
    Lifetime m_lifetime;
};

} // namespace tavelin
