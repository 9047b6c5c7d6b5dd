#include "platform/TextLineFinder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>

namespace tavelin {
namespace {

constexpr int leastContrast = 28; // Of 255, between neighbouring pixels.
constexpr int smallestText = 6; // The sizes are in pixels.
constexpr int largestText = 180;
constexpr int ruleThickness = 4;
constexpr int longestThinStroke = 48;
constexpr int tallestBodyText = 48;
constexpr int farthestMark = tallestBodyText / 4; // Above or below any line, and beside a taller one.

/// Marks the pixels that differ clearly from the one to their left or above.
std::vector<uchar> outlinesOf(const QImage& grey)
{
    const int width = grey.width();
    std::vector<uchar> marks(static_cast<std::size_t>(width) * grey.height());
    uchar* mark = marks.data();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* above = grey.constScanLine(std::max(y - 1, 0));
        for (int x = 0; x < width; ++x)
            *mark++ = std::abs(row[x] - above[x]) >= leastContrast
                || (x > 0 && std::abs(row[x] - row[x - 1]) >= leastContrast);
    }
    return marks;
}

/// Takes the marks connected to the seed off the picture.
std::vector<QPoint> takeShape(std::vector<uchar>& marks, QSize size, QPoint seed)
{
    std::vector<QPoint> shape;
    const auto take = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
            return;
        if (uchar& mark = marks[static_cast<std::size_t>(y) * size.width() + x]) {
            mark = 0;
            shape.emplace_back(x, y);
        }
    };
    take(seed.x(), seed.y());
    for (std::size_t next = 0; next < shape.size(); ++next) {
        const QPoint point = shape[next];
        for (int y = point.y() - 1; y <= point.y() + 1; ++y) {
            for (int x = point.x() - 1; x <= point.x() + 1; ++x)
                take(x, y);
        }
    }
    return shape;
}

QRect boundsOf(std::span<const QPoint> shape)
{
    QRect bounds;
    for (const QPoint point : shape)
        bounds |= QRect(point, point);
    return bounds;
}

/// A rule, the border of a button or a field, a table's grid, a photograph.
bool isDecoration(std::span<const QPoint> shape, const QRect& bounds)
{
    const auto [thickness, length] = std::minmax({bounds.width(), bounds.height()});
    if (bounds.height() > largestText || (thickness <= ruleThickness && length > longestThinStroke))
        return true;
    if (thickness <= ruleThickness || bounds.width() < 1.5 * bounds.height())
        return false;
    const int inset = bounds.height() / 4;
    const QRect middle = bounds.adjusted(inset, inset, -inset, -inset);
    const auto filled = std::ranges::count_if(shape, [&](QPoint point) { return middle.contains(point); });
    return static_cast<double>(filled) < 0.08 * middle.width() * middle.height();
}

/// The boxes of letters, strokes and words whose letters touch.
std::vector<QRect> findGlyphs(const QImage& grey)
{
    std::vector<uchar> marks = outlinesOf(grey);
    std::vector<QRect> glyphs;
    for (auto mark = marks.begin(); (mark = std::find(mark, marks.end(), 1)) != marks.end();) {
        const auto [y, x] = std::div(static_cast<int>(mark - marks.begin()), grey.width());
        const std::vector<QPoint> shape = takeShape(marks, grey.size(), {x, y});
        if (const QRect bounds = boundsOf(shape); !isDecoration(shape, bounds))
            glyphs.push_back(bounds);
    }
    return glyphs;
}

int horizontalGap(const QRect& a, const QRect& b)
{
    return std::max(a.left(), b.left()) - std::min(a.right(), b.right()) - 1;
}

bool shareRow(const QRect& lower, const QRect& taller)
{
    const int overlap = std::min(lower.bottom(), taller.bottom()) - std::max(lower.top(), taller.top()) + 1;
    return overlap >= 0.6 * lower.height();
}

/// Of like height, on one row, and no further apart than a wide space.
bool areNeighbours(const QRect& lower, const QRect& taller)
{
    // A word may be twice as high as the next, but a square that much higher is an icon.
    const bool isSquare = std::abs(taller.width() - taller.height()) <= taller.height() / 8;
    return taller.height() <= (isSquare ? 1.6 : 2.1) * lower.height() && shareRow(lower, taller)
        && horizontalGap(lower, taller) <= 1.3 * taller.height();
}

/// A dot, a comma, an accent or a flat stroke at a line; not a line beside a tall icon.
bool isMarkOf(const QRect& mark, const QRect& line)
{
    // The grain of a photograph joins up into one tall box, which must not reach for the text around it.
    const int reach = std::min(line.height() / 4, farthestMark);
    const int widestGap = line.height() <= tallestBodyText ? line.height() : farthestMark;
    const int middle = mark.center().y();
    const bool isSmall = mark.width() <= 1.2 * line.height() || mark.height() < smallestText;
    return isSmall && middle >= line.top() - reach && middle <= line.bottom() + reach
        && horizontalGap(mark, line) <= widestGap;
}

bool arePartsOfOneLine(const QRect& lower, const QRect& taller)
{
    const bool wouldBeReadTwice = shareRow(lower, taller) && horizontalGap(lower, taller) < 0;
    return wouldBeReadTwice || areNeighbours(lower, taller) || isMarkOf(lower, taller);
}

/// Gets the lower of two boxes first.
using JoiningRule = bool (*)(const QRect&, const QRect&);

/// From left to right, adds each box to the newest group that it belongs to.
std::vector<QRect> joinedOnce(std::vector<QRect> boxes, JoiningRule belongTogether)
{
    // A grainy picture has tens of thousands of boxes, so groups are looked up by the bands of rows that they touch.
    constexpr int bandHeight = farthestMark;
    std::map<int, std::vector<std::size_t>> groupsInBand;
    std::vector<QRect> groups;

    std::ranges::stable_sort(boxes, {}, &QRect::left);
    for (const QRect& box : boxes) {
        const auto takesBox = [&](std::size_t index) {
            const QRect& group = groups[index];
            return box.height() < group.height() ? belongTogether(box, group) : belongTogether(group, box);
        };
        const int firstBand = box.top() / bandHeight;
        const int lastBand = box.bottom() / bandHeight;
        std::optional<std::size_t> newest;
        for (int band = firstBand - 1; band <= lastBand + 1; ++band) {
            const std::vector<std::size_t>& candidates = groupsInBand[band];
            if (const auto found = std::find_if(candidates.rbegin(), candidates.rend(), takesBox);
                found != candidates.rend())
                newest = std::max(newest.value_or(0), *found);
        }
        const std::size_t chosen = newest.value_or(groups.size());
        if (newest)
            groups[chosen] |= box;
        else
            groups.push_back(box);
        for (int band = firstBand; band <= lastBand; ++band) {
            std::vector<std::size_t>& members = groupsInBand[band];
            if (const auto place = std::ranges::lower_bound(members, chosen);
                place == members.end() || *place != chosen)
                members.insert(place, chosen);
        }
    }
    return groups;
}

/// Unites boxes until no two belong together.
std::vector<QRect> joined(std::vector<QRect> boxes, JoiningRule belongTogether)
{
    for (std::size_t before = 0; before != boxes.size();) {
        before = boxes.size();
        boxes = joinedOnce(std::move(boxes), belongTogether);
    }
    return boxes;
}

} // namespace

std::vector<QRect> findTextLines(const QImage& grey)
{
    // Neighbours go first, so that a word is part of its line before an icon can claim it as a mark.
    std::vector<QRect> lines = joined(joined(findGlyphs(grey), areNeighbours), arePartsOfOneLine);
    std::erase_if(lines, [](const QRect& line) { return std::min(line.width(), line.height()) < smallestText; });
    std::ranges::stable_sort(lines, {}, &QRect::top);
    return lines;
}

} // namespace tavelin
