// The vocabulary of layout. All lengths are logical pixels, and y points down.
#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace tavelin {

/// As an offer or a maximum: all the room there is. Finite, so that sums and differences stay numbers.
constexpr double unbounded = 1e7;
/// As an offer: the view chooses its natural length.
constexpr double natural = -1;
/// As a corner radius: half the shorter side.
constexpr double capsuleRadius = 1e4;

/// `baseline` is for rows, and lines their views up on the first line of text.
enum class Align {
    center,
    leading,
    trailing,
    top,
    bottom,
    topLeading,
    topTrailing,
    bottomLeading,
    bottomTrailing,
    baseline
};

struct Insets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
};

/// A view with a maximum grows towards it as far as there is room.
struct FrameLimits {
    double minWidth = 0;
    std::optional<double> maxWidth;
    double minHeight = 0;
    std::optional<double> maxHeight;
    Align align = Align::center;
};

/// Where a thing of the inner size begins when it is aligned within the outer size.
QPointF alignedOrigin(QSizeF inner, QSizeF outer, Align align);

} // namespace tavelin
