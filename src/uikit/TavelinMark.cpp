/*
 * Draws the mark from one vector path and serves it as views and as images. glyph scales the path
 * from its design square to a given area, and the other functions fill the result, some adding a
 * dot or a plate. The views paint through Canvas, so a change of the dot's colour repaints the
 * mark, while the images are painted once onto a transparent background.
 */
#include "uikit/TavelinMark.h"

#include "model/DesignTokens.h"
#include "uikit/Painting.h"
#include "uikit/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavelin::TavelinMark {
namespace {

constexpr double designSide = 100;
/// What the mark covers of the design's square.
constexpr QRectF designBounds(7, 19, 88, 51);

QPainterPath designPath()
{
    // The outline spans 7 to 95 across and 19 to 70 down. designBounds repeats these figures, so a
    // change to the curves must be carried over there.
    QPainterPath path({27, 70});
    path.cubicTo({15, 70}, {7, 63}, {7, 53});
    path.cubicTo({7, 44}, {15, 37}, {25, 37});
    path.cubicTo({26, 26}, {36, 19}, {47, 19});
    path.cubicTo({57, 19}, {66, 25}, {69, 34});
    path.cubicTo({71, 33}, {74, 32}, {77, 32});
    path.cubicTo({87, 32}, {95, 40}, {95, 50});
    path.cubicTo({95, 61}, {87, 70}, {76, 70});
    path.closeSubpath();
    for (const QRectF bar : {QRectF(32, 45, 6, 12), QRectF(46, 39, 6, 24), QRectF(60, 43, 6, 16)})
        path.addRoundedRect(bar, 3, 3);
    // With this rule the bars, which lie inside the outline, become holes, whichever way they are
    // drawn.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QRectF squareAround(QPointF center, double side)
{
    return {center - QPointF(side, side) / 2, QSizeF(side, side)};
}

void paintLogo(QPainter& painter, const QRectF& area)
{
    const double size = area.width();
    const double glyphSize = 0.86 * size;
    fillRounded(painter, area, 0.225 * size, linearGradient(srgb(254, 254, 252), srgb(236, 235, 230)));
    painter.fillPath(glyph(squareAround(area.center(), glyphSize)), DesignTokens::ink);
    // For an area of 100 at the origin the glyph is 86 wide, so the dot, 8 across, is centred at
    // about (74.1, 39.7).
    const QPointF dot = area.center() + QPointF(0.28, -0.12) * glyphSize;
    fillRounded(painter, squareAround(dot, 0.08 * size), capsuleRadius, DesignTokens::signalRed);
}

QImage painted(QSizeF size, double pixelRatio, const Callback<QPainter&>& paint)
{
    // Rounded up so that a fraction of a pixel is not cut off. With the ratio set on the image,
    // `paint` works in points.
    QImage image(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

} // namespace

QPainterPath glyph(const QRectF& area)
{
    // The shorter side sets the scale, so the mark is never distorted; in an oblong area it sits
    // at the top left.
    const double unit = std::min(area.width(), area.height()) / designSide;
    return QTransform::fromTranslate(area.x(), area.y()).scale(unit, unit).map(designPath());
}

QImage menuBarImage(double pointSize, const QColor& color, double pixelRatio)
{
    constexpr QPointF inset(1, 1.5);
    // The height must exceed the insets, 3 in all. A point size of 22 leaves 19 for the mark, a
    // scale of about 0.37 and an image about 34.8 wide.
    const double scale = (pointSize - 2 * inset.y()) / designBounds.height();
    return painted({designBounds.width() * scale + 2 * inset.x(), pointSize}, pixelRatio, [&](QPainter& painter) {
        // Shifting by the scaled corner of the bounds drops the empty border of the design square,
        // so the mark itself begins at the inset.
        painter.fillPath(glyph({inset - designBounds.topLeft() * scale, QSizeF(designSide, designSide) * scale}),
                         color);
    });
}

View Mark(double size, Prop<QColor> dotColor)
{
    const auto paint = [size, dotColor = std::move(dotColor)](QPainter& painter, QRectF area) {
        painter.fillPath(glyph(area), DesignTokens::ink);
        fillRounded(painter, squareAround(area.center() + QPointF(0.28, -0.14) * size, 0.06 * size), capsuleRadius,
                    dotColor());
    };
    return Canvas(paint).frame(size, size);
}

View Logo(double size)
{
    return Canvas(paintLogo).frame(size, size).accessibleName("Tavelin");
}

QImage logoImage(int pixels)
{
    const QRectF area(0, 0, pixels, pixels);
    return painted(area.size(), 1, [&](QPainter& painter) { paintLogo(painter, area); });
}

} // namespace tavelin::TavelinMark
