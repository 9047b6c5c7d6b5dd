// Sets the blocks of a screenshot as one column. A screenshot of running text keeps its headings, centred lines and
// gaps; any other becomes a plain list.
#pragma once

#include "model/DesignTokens.h"
#include "screen/ScreenshotTextBlock.h"

namespace tavelin::ScreenshotTypography {

enum class LayoutMode { structured, messy };
enum class SegmentAlignment { leading, center };

struct Segment {
    QUuid id; ///< Its block's.
    QString text;
    bool isSourceFallback = false; ///< The block has no translation, and this is its source text.
    double fontSize = 14;
    bool isEmphasized = false;
    SegmentAlignment alignment = SegmentAlignment::leading;
    double topSpacing = 0;

    FontToken font() const { return {fontSize, isEmphasized ? QFont::DemiBold : QFont::Normal}; }
    double lineSpacing() const { return fontSize * 0.25; }

    bool operator==(const Segment&) const = default;
};

LayoutMode layoutMode(const std::vector<ScreenshotTextBlock>& blocks);

/// A block without any text gets no segment.
std::vector<Segment> segments(const std::vector<ScreenshotTextBlock>& blocks, LayoutMode mode);

/// In points.
double measuredHeight(const std::vector<Segment>& segments, double width);

} // namespace tavelin::ScreenshotTypography
