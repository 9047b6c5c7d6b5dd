/*
 * Finds the origin by putting none, half or all of the room left on each axis before the inner
 * thing.
 */
#include "uikit/Geometry.h"

namespace tavelin {

QPointF alignedOrigin(QSizeF inner, QSizeF outer, Align align)
{
    // Negative when the inner size is larger: 30 centred in 20 starts at -5.
    const double x = outer.width() - inner.width();
    const double y = outer.height() - inner.height();
    switch (align) {
    case Align::leading: return {0, y / 2};
    case Align::trailing: return {x, y / 2};
    case Align::top: return {x / 2, 0};
    case Align::bottom: return {x / 2, y};
    case Align::topLeading: return {0, 0};
    case Align::topTrailing: return {x, 0};
    case Align::bottomLeading: return {0, y};
    case Align::bottomTrailing: return {x, y};
    case Align::center:
    case Align::baseline: break;
    }
    return {x / 2, y / 2};
}

} // namespace tavelin
