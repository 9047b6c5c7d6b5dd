// Small computations on numbers that may come from outside.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <vector>

namespace tavelin {

/// The integer part of the number, held within the type's range; 0 for not-a-number.
template <std::integral T = int>
T clampedCast(double number)
{
    using Limits = std::numeric_limits<T>;
    if (std::isnan(number))
        return 0;
    if (number <= static_cast<double>(Limits::min()))
        return Limits::min();
    if (number >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<T>(number);
}

/// The mean of the two middle values for an even count; 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

} // namespace tavelin
