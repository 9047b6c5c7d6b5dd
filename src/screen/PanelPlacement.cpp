/*
 * Each kind of anchor first gives an ideal frame for the panel, with y growing downwards. Frames
 * tied to a point or region are then pushed inside the margins, while the one centred on the
 * screen is left as it is. The vertical push is shared with the refit after a change of height.
 */
#include "screen/PanelPlacement.h"

#include "base/Variant.h"

#include <algorithm>

namespace tavelin {
namespace {

constexpr double margin = 8;
constexpr double gapUnderPoint = 12;

QPointF pushedInside(const QRectF& frame, const QRectF& visibleFrame)
{
    // The right limit is applied first, so the left one has the last word. A panel 320 wide on a
    // screen from 0 to 300 goes to -28, then to 8.
    const double x = std::min(frame.x(), visibleFrame.right() - margin - frame.width());
    return {std::max(x, visibleFrame.left() + margin), refittedPanelOrigin(frame, visibleFrame).y()};
}

QRectF frameAround(QPointF centre, QSizeF size)
{
    return {centre - QPointF(size.width(), size.height()) / 2, size};
}

QRectF frameUnder(QPointF point, QSizeF size, const QRectF& visibleFrame)
{
    QRectF frame({point.x() - size.width() / 2, point.y() + gapUnderPoint}, size);
    // The flipped panel ends exactly at the point, without the gap used below it.
    if (frame.bottom() > visibleFrame.bottom() - margin)
        frame.moveBottom(point.y());
    return frame;
}

} // namespace

QPointF anchorPoint(const PanelAnchor& anchor)
{
    return match(
        anchor, [](const OverRegion& over) { return over.region.center(); }, [](const auto& at) { return at.point; });
}

QPointF panelOrigin(const PanelAnchor& anchor, QSizeF size, const QRectF& visibleFrame)
{
    return match(
        anchor, //
        [&](const UnderPoint& at) { return pushedInside(frameUnder(at.point, size, visibleFrame), visibleFrame); },
        [&](const OverRegion& over) { return pushedInside(frameAround(over.region.center(), size), visibleFrame); },
        [&](const CentredOnScreen&) { return frameAround(visibleFrame.center(), size).topLeft(); });
}

QPointF refittedPanelOrigin(const QRectF& frame, const QRectF& visibleFrame)
{
    // Here the bottom limit comes last, so a panel that is too tall runs over the top margin.
    const double y = std::max(frame.y(), visibleFrame.top() + margin);
    return {frame.x(), std::min(y, visibleFrame.bottom() - margin - frame.height())};
}

} // namespace tavelin
