// Notices that the user has been typing for a while, when dictating might have been quicker.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"

#include <optional>

namespace tavelin {

class TypingActivityTracker {
public:
    explicit TypingActivityTracker(Seconds sustainedThreshold = 15s, Seconds gapReset = 3s);

    /// Once for each segment: typing that lasts for the threshold, with no pause longer than the gap.
    Callback<> onSustainedTyping;

    void recordKey(Date time);
    void resetSegment();

private:
    Seconds m_sustainedThreshold;
    Seconds m_gapReset;
    std::optional<Date> m_segmentStart;
    std::optional<Date> m_lastKey;
    bool m_firedForSegment = false;
};

} // namespace tavelin
