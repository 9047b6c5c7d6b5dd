// Groups the recognised lines of a screenshot into the blocks that are translated and typeset as one.
#pragma once

#include "screen/NormalizedBox.h"

#include <QString>

#include <vector>

namespace tavelin {

struct RecognizedLine {
    QString text;
    NormalizedBox box;

    bool operator==(const RecognizedLine&) const = default;
};

struct OCRBlock {
    QString text;
    NormalizedBox box;
    double lineHeight = 0; ///< The median of its lines' heights.

    bool operator==(const OCRBlock&) const = default;
};

enum class ScreenshotBlockKind { shortLabel, paragraph };

/// The blocks in reading order.
std::vector<OCRBlock> buildBlocks(std::vector<RecognizedLine> lines);

ScreenshotBlockKind screenshotBlockKind(const QString& text, const NormalizedBox& box, double lineHeight);

} // namespace tavelin
