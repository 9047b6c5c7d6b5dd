// What the level meters are fed with.
#pragma once

#include <span>
#include <vector>

namespace tavelin {

/// 0 for no samples.
float rootMeanSquare(std::span<const float> samples);

/// The root mean square of up to four consecutive stretches of the samples, so that a long block still moves the meter.
std::vector<float> inputLevels(std::span<const float> samples);

} // namespace tavelin
