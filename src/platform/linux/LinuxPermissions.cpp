/*
 * Answers for each permission by asking the service, session or device folder behind it at that
 * moment. Accessibility differs: its answer is the flag `m_busAnswers`, which asynchronous probes
 * and requests update.
 */
#include "platform/linux/LinuxPermissions.h"

#include "platform/SoundServer.h"
#include "platform/linux/AtSpiAccessibility.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11Keyboard.h"

#include <QDir>
#include <QGuiApplication>

namespace tavelin {

LinuxPermissions::LinuxPermissions(Executor& home, SoundServer& sound, AtSpiAccessibility& accessibility,
                                   X11Keyboard& keyboard)
    : m_home(home)
    , m_sound(sound)
    , m_accessibility(accessibility)
    , m_keyboard(keyboard)
{
}

void LinuxPermissions::whenReady(Callback<> task)
{
    // The waits are chained, the bus first and then the sound server, so the task comes after
    // both.
    probeAccessibility([this, task = std::move(task)] { m_sound.whenReady(m_lifetime.guard(task)); });
}

bool LinuxPermissions::isGranted(SystemPermission permission)
{
    switch (permission) {
    case SystemPermission::microphone: return m_sound.hasInput();
    case SystemPermission::accessibility:
        // While a probe is under way, further questions start no second one; its result serves
        // later calls.
        if (!m_probing)
            probeAccessibility(nullptr);
        return m_busAnswers;
    case SystemPermission::inputMonitoring: return m_keyboard.canListen();
    // Under Wayland an application can still run on "xcb" through XWayland, so the platform name
    // alone does not settle it.
    case SystemPermission::screenRecording: return !isWaylandSession() && QGuiApplication::platformName() == "xcb";
    // Device nodes are listed only with `QDir::System`, and `QDir::Readable` leaves out those this
    // user cannot open.
    case SystemPermission::camera: return !QDir("/dev").entryList({"video*"}, QDir::System | QDir::Readable).isEmpty();
    case SystemPermission::bluetooth: return !QDir("/sys/class/bluetooth").entryList({"hci*"}, QDir::Dirs).isEmpty();
    }
    std::unreachable();
}

void LinuxPermissions::request(SystemPermission permission, Callback<bool> completion)
{
    // The permission is looked up when the answer runs, not when it is requested, so the
    // completion hears the state after the service has responded.
    auto answer = m_lifetime.guard(
        [this, permission, completion = std::move(completion)] { notify(completion, isGranted(permission)); });
    if (permission == SystemPermission::accessibility) {
        m_accessibility.switchOn(m_lifetime.guard([this, answer](bool answers) mutable {
            // This has to be stored before `answer()`, which reads it through `isGranted`.
            m_busAnswers = answers;
            answer();
        }));
    } else if (permission == SystemPermission::microphone) {
        m_sound.whenReady(answer);
    } else {
        m_home.post(answer);
    }
}

void LinuxPermissions::probeAccessibility(Callback<> completion)
{
    m_probing = true;
    m_accessibility.probe(m_lifetime.guard([this, completion = std::move(completion)](bool answers) {
        m_probing = false;
        m_busAnswers = answers;
        notify(completion);
    }));
}

} // namespace tavelin
