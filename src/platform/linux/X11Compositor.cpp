/*
 * Asks the X server over Qt's own connection whether a compositor runs, and limits where a window
 * takes clicks; without X11 the first answers true and the second does nothing.
 */
#include "platform/linux/X11Compositor.h"

#include <QGuiApplication>

#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace tavelin {

namespace {

Display* displayOfQt()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

bool isCompositorRunning()
{
    Display* display = displayOfQt();
    if (!display)
        return true;
    // A compositor owns a selection named after its screen: for screen 0 that is _NET_WM_CM_S0.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(XDefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

void setInputShape(WId window, const QRegion& region)
{
    Display* display = displayOfQt();
    if (!display)
        return;
    std::vector<XRectangle> parts;
    for (const QRect& part : region)
        parts.push_back({short(part.x()), short(part.y()), ushort(part.width()), ushort(part.height())});
    // ShapeSet replaces the earlier input shape, so an empty region lets every click through.
    XShapeCombineRectangles(display, window, ShapeInput, 0, 0, parts.data(), int(parts.size()), ShapeSet, Unsorted);
    XFlush(display);
}

} // namespace tavelin
