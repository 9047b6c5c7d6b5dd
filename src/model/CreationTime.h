// History items and dictionary entries of older versions lack a creation time. Records do not read the clock, so
// such a record decodes as `undated` and whoever loads it gives it the present time.
#pragma once

#include "base/Date.h"

#include <vector>

namespace tavelin {

inline constexpr Date undated{Seconds{-63'114'076'800}}; // The start of the year 1.

template <class Record>
void stampUndated(std::vector<Record>& records, Date now)
{
    for (Record& record : records) {
        if (record.createdAt == undated)
            record.createdAt = now;
    }
}

} // namespace tavelin
