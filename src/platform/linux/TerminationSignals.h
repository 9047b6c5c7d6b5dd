// Turns SIGTERM and SIGINT into a call on the main thread, so that the application can quit in order and put back what
// it changed, such as the output volume.
#pragma once

#include "base/Callback.h"

#include <QSocketNotifier>

namespace tavelin {

/// One at a time. A second signal of the same kind ends the process at once, in case quitting hangs.
class TerminationSignals {
public:
    explicit TerminationSignals(Callback<> onSignal);
    ~TerminationSignals();

private:
    QSocketNotifier m_notifier;
};

} // namespace tavelin
