#include "platform/linux/X11ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace tavelin {

std::vector<CapturedScreen> X11ScreenCapture::captureScreens()
{
    std::vector<CapturedScreen> captured;
    for (QScreen* screen : QGuiApplication::screens()) {
        QImage image = screen->grabWindow().toImage();
        image.setDevicePixelRatio(1);
        captured.push_back(
            {screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio(), std::move(image)});
    }
    return captured;
}

} // namespace tavelin
