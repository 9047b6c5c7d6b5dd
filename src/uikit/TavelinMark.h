// The application's mark: a cloud with three bars cut out of it.
#pragma once

#include "uikit/View.h"

#include <QImage>
#include <QPainterPath>

namespace tavelin::TavelinMark {

/// Fitted to the shorter side, from the top left corner.
QPainterPath glyph(const QRectF& area);

/// The bare glyph cropped close, `pointSize` high (above 3). Panels do not tint it, so the caller picks the colour.
QImage menuBarImage(double pointSize, const QColor& color = Qt::black, double pixelRatio = 1);

/// The glyph with a coloured dot.
View Mark(double size, Prop<QColor> dotColor);
/// The glyph on a rounded tile.
View Logo(double size);
/// The same as a picture, for the icons of windows and of the desktop.
QImage logoImage(int pixels);

} // namespace tavelin::TavelinMark
