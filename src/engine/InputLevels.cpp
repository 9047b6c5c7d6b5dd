#include "engine/InputLevels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavelin {

float rootMeanSquare(std::span<const float> samples)
{
    if (samples.empty())
        return 0;
    const float energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0F);
    return std::sqrt(energy / static_cast<float>(samples.size()));
}

std::vector<float> inputLevels(std::span<const float> samples)
{
    constexpr std::size_t shortestBand = 256;
    constexpr std::size_t mostBands = 4;
    if (samples.empty())
        return {};

    const std::size_t count = std::clamp<std::size_t>(samples.size() / shortestBand, 1, mostBands);
    const std::size_t length = samples.size() / count;
    std::vector<float> levels;
    for (std::size_t index = 0; index < count; ++index) {
        const auto band = samples.subspan(index * length, index + 1 < count ? length : std::dynamic_extent);
        levels.push_back(rootMeanSquare(band));
    }
    return levels;
}

} // namespace tavelin
