// Views that are only a picture. Each takes all the room it is offered, so give it a frame.
#pragma once

#include "base/Date.h"
#include "uikit/View.h"

#include <QEasingCurve>
#include <QRectF>

class QPainter;

namespace tavelin {

View Rectangle(Prop<QBrush> fill, double radius = 0);
View Capsule(Prop<QBrush> fill);
/// This one has its size.
View Circle(Prop<QBrush> fill, double diameter);
/// Stroked inside the edge.
View Outline(Prop<QColor> color, double radius = 0, double width = 1);

/// Paints into the given area (and up to 4 beyond it), and again whenever an observed value that it read has changed.
View Canvas(Callback<QPainter&, QRectF> paint);
/// Paints thirty times a second, with the time since it was made. Its timer runs only while it is on screen.
View AnimatedCanvas(Callback<QPainter&, QRectF, Seconds> paint);

/// The sign of work of unknown length.
View Spinner(double diameter = 16);
/// A bar filled from the leading edge. The fraction is held between 0 and 1, and not-a-number counts as 0.
View ProgressBar(Prop<double> fraction, Prop<QColor> fill, const QColor& track, double height,
                 double radius = capsuleRadius);

/// A number that glides to the target whenever the target changes, easing out unless another curve is given.
Prop<double> eased(const Prop<double>& target, Seconds duration, QEasingCurve::Type curve = QEasingCurve::OutQuad);

} // namespace tavelin
