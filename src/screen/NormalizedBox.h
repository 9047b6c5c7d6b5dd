// A rectangle in fractions of a picture's width and height, with its origin at the bottom left and y growing upwards.
#pragma once

#include <algorithm>

namespace tavelin {

struct NormalizedBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double midX() const { return x + width / 2; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double midY() const { return y + height / 2; }
    double maxY() const { return y + height; }

    NormalizedBox united(const NormalizedBox& other) const
    {
        const double left = std::min(x, other.x);
        const double bottom = std::min(y, other.y);
        return {left, bottom, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - bottom};
    }

    bool operator==(const NormalizedBox&) const = default;
};

} // namespace tavelin
