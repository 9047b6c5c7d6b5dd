// The real pointer of the private desktop, which unlike a simulated click also passes the window manager.
#pragma once

#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <optional>

namespace tavelin::test {

namespace pointer {
inline std::optional<QPoint> lastPress;
} // namespace pointer

inline void pressPointer(QPoint position)
{
    runTool("xdotool", {"mousemove", QString::number(position.x()), QString::number(position.y()), "mousedown", "1"});
    pointer::lastPress = position;
    settle();
}

inline void releasePointer()
{
    runTool("xdotool", {"mouseup", "1"});
    settle();
}

/// The centre of the frame, unless the last press was near it. Two presses on one spot within the double-click time,
/// which a test cannot rule out between any two of its own, make a double-click: in a field that selects the word
/// under the pointer, for the next keystroke to replace. The pointer's way to a spot this far aside ends the pairing.
inline QPoint spotToClick(const QRect& frame)
{
    const QPoint centre = frame.center();
    const int apart = 2 * QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const auto isNearTheLastPress = [apart](QPoint spot) {
        if (!pointer::lastPress)
            return false;
        const QPoint offset = spot - *pointer::lastPress;
        return std::abs(offset.x()) < apart && std::abs(offset.y()) < apart;
    };
    if (!isNearTheLastPress(centre))
        return centre;
    for (const QPoint step : std::array{QPoint(apart, 0), QPoint(-apart, 0), QPoint(0, apart), QPoint(0, -apart)}) {
        if (frame.contains(centre + step) && !isNearTheLastPress(centre + step))
            return centre + step;
    }
    return centre;
}

inline void clickAt(const QRect& frame)
{
    pressPointer(spotToClick(frame));
    releasePointer();
}

inline void clickWithPointer(const QWidget* widget)
{
    ASSERT_TRUE(widget);
    clickAt(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

} // namespace tavelin::test
