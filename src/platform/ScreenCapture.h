// Pictures of what the screens show.
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace tavelin {

/// Frames are in desktop coordinates: points, with y growing downwards.
struct CapturedScreen {
    QRect frame;
    QRect visibleFrame; ///< Without the desktop's panels.
    double scale = 1; ///< Pixels to a point.
    QImage image; ///< The whole screen in its own pixels, without the pointer; null when it could not be read.
};

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    /// Main thread only. Our own windows are in the pictures like any others, so hide them first.
    virtual std::vector<CapturedScreen> captureScreens() = 0;
};

} // namespace tavelin
