// Where the floating result panel goes. All of it is in desktop coordinates, and keeps a margin inside the visible
// frame of one screen.
#pragma once

#include <QRectF>

#include <variant>

namespace tavelin {

/// Under the point, or above it when there is no room below.
struct UnderPoint {
    QPointF point;
};

/// Centred on the region.
struct OverRegion {
    QRectF region;
};

/// In the middle of the screen that holds the point, even when it is too large for it.
struct CentredOnScreen {
    QPointF point;
};

using PanelAnchor = std::variant<UnderPoint, OverRegion, CentredOnScreen>;

/// The point that says which screen is meant.
QPointF anchorPoint(const PanelAnchor& anchor);

/// The top left corner. The left and bottom margins win when the panel does not fit.
QPointF panelOrigin(const PanelAnchor& anchor, QSizeF size, const QRectF& visibleFrame);

/// Moves a panel that changed its height back between the top and bottom margins.
QPointF refittedPanelOrigin(const QRectF& frame, const QRectF& visibleFrame);

} // namespace tavelin
