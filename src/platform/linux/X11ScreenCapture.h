// Reads the screens from the X server's root window.
#pragma once

#include "platform/ScreenCapture.h"

namespace tavelin {

class X11ScreenCapture final : public ScreenCapture {
public:
    std::vector<CapturedScreen> captureScreens() override;
};

} // namespace tavelin
