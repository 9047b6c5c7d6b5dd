// Lets a floating panel close when the user clicks into another application.
#pragma once

#include "base/Scheduler.h"

#include <QPoint>

namespace tavelin {

class OutsideClickMonitor {
public:
    virtual ~OutsideClickMonitor() = default;

    /// Reports each press of the left or right button outside our own windows, in Qt's global coordinates, on the main
    /// thread, while the handle is kept. The click still reaches its target. The listener may drop its handle.
    virtual Cancellable watch(Callback<QPoint> listener) = 0;
};

} // namespace tavelin
