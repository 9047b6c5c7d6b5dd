// Packs the blocks of a screenshot into few translation requests, keeping their order.
#pragma once

#include <QString>

#include <vector>

namespace tavelin::ScreenshotTranslateBatcher {

struct Batch {
    std::vector<std::size_t> indices;
    bool oversized = false; ///< One block that exceeds the budget by itself.

    bool operator==(const Batch&) const = default;
};

/// Roughly the model's tokens: one for an ideograph or kana, a third for anything else.
int estimateCost(const QString& text);

std::vector<Batch> makeBatches(const std::vector<int>& costs, int budget, std::size_t mostBlocks);

} // namespace tavelin::ScreenshotTranslateBatcher
