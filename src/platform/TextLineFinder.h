// Locates what may be lines of text in a picture of a screen.
//
// Layout analysis made for scanned pages does badly here: it expects one ink colour, and takes the separate strokes
// of Chinese and Korean characters for noise or for lines of their own. Text on a screen is level and sharp, so its
// outlines, joined along rows, give the lines in any colours.
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace tavelin {

/// The ink boxes of the lines, from the top down. The picture is 8-bit grey. Icons come out as lines too.
std::vector<QRect> findTextLines(const QImage& grey);

} // namespace tavelin
