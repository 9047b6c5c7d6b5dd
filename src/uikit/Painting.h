// Small drawing helpers, for canvases and for widgets that paint themselves.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tavelin {

/// The colour with that opacity in place of its own.
QColor withOpacity(QColor color, double opacity);
/// From `from` at 0 to `to` at 1.
QColor mixed(const QColor& from, const QColor& to, double fraction);
/// The ends are fractions of the shape that is filled; top to bottom unless given.
QBrush linearGradient(const QColor& from, const QColor& to, QPointF start = {0, 0}, QPointF end = {0, 1});

/// Device pixels to a logical pixel, also when a widget is rendered into a picture.
double pixelRatio(const QPainter& painter);
/// With its edges on whole device pixels, and at least one of them thick.
QRectF snapped(const QPainter& painter, const QRectF& area);
/// The radius is held to half the shorter side.
QPainterPath roundedPath(const QRectF& area, double radius);

void fillRounded(QPainter& painter, const QRectF& area, double radius, const QBrush& fill);
/// Inside the edge, and at least one device pixel wide: half of one would all but vanish.
void strokeRounded(QPainter& painter, const QRectF& area, double radius, const QColor& color, double width = 1);
/// Fades out over `blur` on either side of the edge.
void paintShadow(QPainter& painter, const QRectF& area, double radius, double blur, const QColor& color);

} // namespace tavelin
