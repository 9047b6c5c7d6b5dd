// One recognised block of a screenshot, with its translation once that has arrived.
#pragma once

#include "screen/OCRBlock.h"

#include <QUuid>

namespace tavelin {

struct ScreenshotTextBlock {
    QUuid id = QUuid::createUuid();
    QString source;
    QString translated;
    NormalizedBox box;
    double lineHeight = 0; ///< A fraction of the picture's height.

    bool operator==(const ScreenshotTextBlock&) const = default;
};

/// Untranslated, and with fresh identifiers.
inline std::vector<ScreenshotTextBlock> makeScreenshotTextBlocks(const std::vector<OCRBlock>& blocks)
{
    std::vector<ScreenshotTextBlock> textBlocks;
    for (const OCRBlock& block : blocks)
        textBlocks.push_back({.source = block.text, .box = block.box, .lineHeight = block.lineHeight});
    return textBlocks;
}

} // namespace tavelin
