/*
 * Texts are priced by their characters, and the prices are then packed greedily in order. Only the
 * latest batch is open, so a small block does not go back to fill an earlier one.
 */
#include "screen/ScreenshotTranslateBatcher.h"

#include <QList>

#include <algorithm>

namespace tavelin::ScreenshotTranslateBatcher {
namespace {

bool isIdeographic(char32_t scalar)
{
    return (scalar >= 0x3040 && scalar <= 0x30FF) || (scalar >= 0x3400 && scalar <= 0x4DBF)
        || (scalar >= 0x4E00 && scalar <= 0x9FFF) || (scalar >= 0xF900 && scalar <= 0xFAFF);
}

} // namespace

int estimateCost(const QString& text)
{
    // Whole code points are counted, so a surrogate pair is one character.
    const QList<uint> scalars = text.toUcs4();
    const qsizetype ideographs = std::ranges::count_if(scalars, isIdeographic);
    const qsizetype others = scalars.size() - ideographs;
    // The thirds are rounded up: two ideographs and four letters cost 2 + 2 = 4.
    return static_cast<int>(ideographs + (others + 2) / 3);
}

std::vector<Batch> makeBatches(const std::vector<int>& costs, int budget, std::size_t mostBlocks)
{
    std::vector<Batch> batches;
    int total = 0;
    for (std::size_t index = 0; index < costs.size(); ++index) {
        // An oversized block leaves a total beyond the budget, so nothing joins it either.
        if (batches.empty() || batches.back().indices.size() >= mostBlocks || total + costs[index] > budget) {
            batches.push_back({.oversized = costs[index] > budget});
            total = 0;
        }
        batches.back().indices.push_back(index);
        total += costs[index];
    }
    return batches;
}

} // namespace tavelin::ScreenshotTranslateBatcher
