// What translucent windows need from the display. Main thread only.
#pragma once

#include <QRegion>
#include <QtGui/qwindowdefs.h>

namespace tavelin {

/// Asks the display each time, because compositors come and go. True on a display that is not X11.
bool isCompositorRunning();

/// Clicks outside the region, which is in device pixels, go to the window beneath. What is drawn stays as it is.
void setInputShape(WId window, const QRegion& region);

} // namespace tavelin
