/*
 * Decides whether the blocks of a screenshot read as running text, turns them into styled segments
 * and adds up the segments' height. layoutMode judges blocks by source text and boxes; segments
 * then drops the blank ones and hands the rest to the structured or the messy builder.
 * measuredHeight takes the finished segments and sets them at a given width. No state is kept
 * between calls. Blocks are taken in the order given, so the gaps come out right only if they run
 * from top to bottom.
 */
#include "screen/ScreenshotTypography.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "uikit/TextBlock.h"

#include <algorithm>
#include <cmath>

namespace tavelin::ScreenshotTypography {
namespace {

using Blocks = std::vector<ScreenshotTextBlock>;

constexpr double bodySize = 14;
constexpr double smallPrintSize = 12;
constexpr double smallestHeadingSize = 17;
constexpr double largestHeadingSize = 24;

constexpr double lineSpace = 5;
constexpr double paragraphSpace = 10;
constexpr double sectionSpace = 16;

bool isParagraph(const ScreenshotTextBlock& block)
{
    return screenshotBlockKind(block.source, block.box, block.lineHeight) == ScreenshotBlockKind::paragraph;
}

Blocks paragraphsOf(Blocks blocks)
{
    std::erase_if(blocks, std::not_fn(isParagraph));
    return blocks;
}

double characterCount(const Blocks& blocks)
{
    double count = 0;
    for (const ScreenshotTextBlock& block : blocks)
        count += static_cast<double>(text::length(block.source));
    return count;
}

// The boxes must share more than half the height of the lower one and be apart horizontally.
// Heights of 0.04 and 0.10 need a common stretch above 0.02. A box without height never qualifies.
bool areSideBySide(const NormalizedBox& a, const NormalizedBox& b)
{
    const double lower = std::min(a.height, b.height);
    const double overlap = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return lower > 0 && overlap > lower / 2 && (a.maxX() <= b.minX() || b.maxX() <= a.minX());
}

// Each pair is counted once. Three boxes in one row make three pairs, two separate rows of two
// make two.
int sideBySidePairCount(const Blocks& blocks)
{
    int pairs = 0;
    for (std::size_t first = 0; first < blocks.size(); ++first) {
        for (std::size_t second = first + 1; second < blocks.size(); ++second)
            pairs += areSideBySide(blocks[first].box, blocks[second].box);
    }
    return pairs;
}

// The blocks must not be empty, because the iterators are dereferenced unchecked.
double leftEdgeSpread(const Blocks& blocks)
{
    const auto [leftmost, rightmost] =
        std::ranges::minmax_element(blocks, {}, [](const ScreenshotTextBlock& block) { return block.box.minX(); });
    return rightmost->box.minX() - leftmost->box.minX();
}

// Headings and other odd sizes stay out of the median as long as there is one paragraph; otherwise
// all blocks count.
double baseLineHeight(const Blocks& blocks)
{
    const Blocks paragraphs = paragraphsOf(blocks);
    std::vector<double> heights;
    for (const ScreenshotTextBlock& block : paragraphs.empty() ? blocks : paragraphs)
        heights.push_back(block.lineHeight);
    return median(std::move(heights));
}

bool isCentredLine(const ScreenshotTextBlock& block)
{
    constexpr double tallestSingleLine = 1.4;
    constexpr double centreTolerance = 0.06;
    constexpr double leastIndent = 0.12;
    // The indent is needed because a full-width line is centred too: a box from 0.05 to 0.95 has
    // its middle at 0.5, but starts too far left.
    return block.box.height <= tallestSingleLine * block.lineHeight
        && std::abs(block.box.midX() - 0.5) <= centreTolerance && block.box.minX() >= leastIndent;
}

Segment plainSegment(const ScreenshotTextBlock& block)
{
    const bool isSourceFallback = text::isBlank(block.translated);
    return {block.id, (isSourceFallback ? block.source : block.translated).trimmed(), isSourceFallback, bodySize};
}

std::vector<Segment> messySegments(const Blocks& blocks)
{
    std::vector<Segment> result;
    for (const ScreenshotTextBlock& block : blocks) {
        Segment segment = plainSegment(block);
        if (!result.empty())
            segment.topSpacing = isParagraph(block) ? paragraphSpace : lineSpace;
        result.push_back(std::move(segment));
    }
    return result;
}

/// The gap is in base line heights.
double spaceForGap(double gap)
{
    if (gap >= 1.2)
        return sectionSpace;
    return gap >= 0.5 ? paragraphSpace : lineSpace;
}

std::vector<Segment> structuredSegments(const Blocks& blocks)
{
    constexpr double headingRatio = 1.2;
    constexpr double smallPrintRatio = 0.8;
    const double base = baseLineHeight(blocks);

    std::vector<Segment> result;
    const ScreenshotTextBlock* previous = nullptr;
    for (const ScreenshotTextBlock& block : blocks) {
        Segment segment = plainSegment(block);
        // Without a usable base every block counts as body text, and nothing is divided by zero.
        const double ratio = base > 0 ? block.lineHeight / base : 1;
        segment.isEmphasized = ratio >= headingRatio;
        // A ratio of 1.5 gives 21 points. At 1.2 the rounded 17 is just the smallest heading, and
        // at 2 the 28 is cut to 24.
        if (segment.isEmphasized)
            segment.fontSize = std::clamp(std::round(bodySize * ratio), smallestHeadingSize, largestHeadingSize);
        else if (ratio < smallPrintRatio)
            segment.fontSize = smallPrintSize;
        if (isCentredLine(block))
            segment.alignment = SegmentAlignment::center;
        if (previous) {
            // The vertical axis points up, so minY is the bottom edge of the previous block. From
            // 0.60 down to 0.57 with a base of 0.02 the gap is 1.5 lines, which earns section
            // space. Overlapping blocks give a negative gap and get line space.
            const double gap = base > 0 ? (previous->box.minY() - block.box.maxY()) / base : 0;
            segment.topSpacing = segment.isEmphasized ? sectionSpace : spaceForGap(gap);
        }
        result.push_back(std::move(segment));
        // This points into the caller's blocks, which do not move, unlike the elements of the
        // growing result.
        previous = &block;
    }
    return result;
}

} // namespace

LayoutMode layoutMode(const Blocks& blocks)
{
    constexpr double leastParagraphShare = 0.55;
    constexpr double widestLeftEdgeSpread = 0.08;
    if (blocks.size() < 2)
        return LayoutMode::structured;

    const Blocks paragraphs = paragraphsOf(blocks);
    const double characters = characterCount(blocks);
    // The order matters: leftEdgeSpread needs a paragraph, and only a passed share test proves
    // there is one. With 60 of 100 characters in paragraphs the share is 0.6 and passes. A single
    // side-by-side pair is tolerated.
    const bool isRunningText = characters > 0 && characterCount(paragraphs) / characters >= leastParagraphShare
        && sideBySidePairCount(blocks) < 2 && leftEdgeSpread(paragraphs) <= widestLeftEdgeSpread;
    return isRunningText ? LayoutMode::structured : LayoutMode::messy;
}

std::vector<Segment> segments(const Blocks& blocks, LayoutMode mode)
{
    Blocks shown = blocks;
    std::erase_if(shown, [](const ScreenshotTextBlock& block) {
        return text::isBlank(block.translated) && text::isBlank(block.source);
    });
    return mode == LayoutMode::structured ? structuredSegments(shown) : messySegments(shown);
}

double measuredHeight(const std::vector<Segment>& segments, double width)
{
    double height = 0;
    for (const Segment& segment : segments) {
        // An empty text is measured as a space, so that it still takes up a line.
        const TextBlock block(segment.text.isEmpty() ? " " : segment.text,
                              {.font = segment.font(), .lineSpacing = segment.lineSpacing()}, std::max(1.0, width));
        height += segment.topSpacing + std::ceil(block.size().height());
    }
    return height;
}

} // namespace tavelin::ScreenshotTypography
