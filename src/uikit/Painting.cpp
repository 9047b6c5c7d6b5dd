/*
 * Computes colours, rectangles on device pixels, rounded shapes and a soft shadow. The fill, the
 * stroke and the shadow limit their radius by the same helper, and whatever depends on device
 * pixels takes its ratio from the painter's target. Only the shadow changes the painter's state,
 * and it restores that afterwards.
 */
#include "uikit/Painting.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavelin {
namespace {

// A 40 by 20 area holds a radius of 999 to 10. Negative radii, and areas without extent, give 0.
double heldRadius(const QRectF& area, double radius)
{
    return std::max(0.0, std::min({radius, area.width() / 2, area.height() / 2}));
}

} // namespace

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor mixed(const QColor& from, const QColor& to, double fraction)
{
    const auto mix = [t = float(std::clamp(fraction, 0.0, 1.0))](float a, float b) { return std::lerp(a, b, t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

QBrush linearGradient(const QColor& from, const QColor& to, QPointF start, QPointF end)
{
    QLinearGradient gradient(start, end);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops({{0, from}, {1, to}});
    return gradient;
}

double pixelRatio(const QPainter& painter)
{
    // Asks the engine for its device, which is the one really drawn to. The painter must be
    // active, as it has no engine otherwise.
    return painter.paintEngine()->paintDevice()->devicePixelRatio();
}

QRectF snapped(const QPainter& painter, const QRectF& area)
{
    const double ratio = pixelRatio(painter);
    // Halves go up for negative values too, unlike with std::round. At a ratio of 2, 10.3 becomes
    // 10.5.
    const auto snap = [ratio](double value) { return std::floor(value * ratio + 0.5) / ratio; };
    // Measured between the snapped edges instead of snapping the extent, so areas that share an
    // edge still meet.
    const auto length = [&](double start, double extent) {
        return extent > 0 ? std::max(snap(start + extent) - snap(start), 1 / ratio) : 0;
    };
    return {snap(area.x()), snap(area.y()), length(area.x(), area.width()), length(area.y(), area.height())};
}

QPainterPath roundedPath(const QRectF& area, double radius)
{
    QPainterPath path;
    path.addRoundedRect(area, heldRadius(area, radius), heldRadius(area, radius));
    return path;
}

void fillRounded(QPainter& painter, const QRectF& area, double radius, const QBrush& fill)
{
    painter.fillPath(roundedPath(area, radius), fill);
}

void strokeRounded(QPainter& painter, const QRectF& area, double radius, const QColor& color, double width)
{
    width = std::max(width, 1 / pixelRatio(painter));
    QPainterPath ring = roundedPath(area, radius);
    // The path's default odd-even rule turns the inner outline into a hole, leaving only the ring
    // to fill.
    ring.addPath(roundedPath(area.adjusted(width, width, -width, -width), heldRadius(area, radius) - width));
    painter.fillPath(ring, color);
}

// Four corner gradients, four edge gradients and a flat middle: no picture to blur, so any size costs the same.
void paintShadow(QPainter& painter, const QRectF& area, double radius, double blur, const QColor& color)
{
    const double corner = heldRadius(area, std::max(radius, blur));
    const double reach = corner + blur;
    const QRectF core = snapped(painter, area.adjusted(corner, corner, -corner, -corner));

    constexpr int steps = 12;
    QGradientStops stops;
    for (int step = 0; step <= steps; ++step) {
        const double position = double(step) / steps;
        // Distance runs outwards from the core. With a radius of 8 and a blur of 10 in a large
        // area, `reach` is 20 and the shape's edge lies at position 0.5, where `inside` and
        // `eased` are both 0.5: half the opacity. `blur` is a divisor and must be above 0.
        const double inside = std::min(1.0, (1 - position) * reach / (2 * blur));
        const double eased = inside * inside * inside * (inside * (inside * 6 - 15) + 10);
        stops.append({position, withOpacity(color, color.alphaF() * eased)});
    }
    const auto fill = [&](QPointF from, QPointF to, QGradient&& gradient) {
        gradient.setStops(stops);
        painter.fillRect(QRectF(from, to).normalized(), gradient);
    };

    painter.save();
    // The pieces abut on snapped edges; smoothed edges could show as seams between them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!core.isEmpty())
        painter.fillRect(core, stops.first().second);
    const std::array corners{core.topLeft(), core.topRight(), core.bottomRight(), core.bottomLeft()};
    const std::array outward{QPointF(0, -reach), QPointF(reach, 0), QPointF(0, reach), QPointF(-reach, 0)};
    // Clockwise from the top: each pass paints one edge and the corner at its end. An edge without
    // length is skipped, but its corner is still needed.
    for (std::size_t side = 0; side < corners.size(); ++side) {
        const QPointF start = corners[side];
        const QPointF end = corners[(side + 1) % 4];
        if (start != end)
            fill(start, end + outward[side], QLinearGradient(start, start + outward[side]));
        fill(end, end + outward[side] + outward[(side + 1) % 4], QRadialGradient(end, reach));
    }
    painter.restore();
}

} // namespace tavelin
