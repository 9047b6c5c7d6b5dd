#include "platform/linux/TerminationSignals.h"

#include <sys/eventfd.h>

#include <cerrno>
#include <csignal>

namespace tavelin {
namespace {

/// A signal handler has no argument to find its object by, and may do little more than write to a descriptor.
int wakeUpDescriptor()
{
    static const int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return descriptor;
}

void wakeUp(int)
{
    const int interruptedErrno = errno;
    eventfd_write(wakeUpDescriptor(), 1);
    errno = interruptedErrno;
}

void handleTerminationWith(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    for (const int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(Callback<> onSignal)
    : m_notifier(wakeUpDescriptor(), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [onSignal = std::move(onSignal)] {
        if (eventfd_t count = 0; eventfd_read(wakeUpDescriptor(), &count) == 0)
            notify(onSignal);
    });
    handleTerminationWith(wakeUp);
}

TerminationSignals::~TerminationSignals()
{
    handleTerminationWith(SIG_DFL);
}

} // namespace tavelin
