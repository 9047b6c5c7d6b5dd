/*
 * Measures a segment from its first key to the latest one, and notifies only while a key is being
 * recorded, as there is no timer.
 */
#include "desktop/TypingActivityTracker.h"

namespace tavelin {

TypingActivityTracker::TypingActivityTracker(Seconds sustainedThreshold, Seconds gapReset)
    : m_sustainedThreshold(sustainedThreshold)
    , m_gapReset(gapReset)
{
}

void TypingActivityTracker::recordKey(Date time)
{
    // With the default gap of 3 s, keys exactly 3 s apart stay in one segment, while 3.1 s apart
    // starts a new one.
    if (m_lastKey && time - *m_lastKey > m_gapReset)
        resetSegment();
    m_lastKey = time;
    m_segmentStart = m_segmentStart.value_or(time);

    if (!m_firedForSegment && time - *m_segmentStart >= m_sustainedThreshold) {
        m_firedForSegment = true;
        notify(onSustainedTyping);
    }
}

void TypingActivityTracker::resetSegment()
{
    m_segmentStart.reset();
    m_lastKey.reset();
    m_firedForSegment = false;
}

} // namespace tavelin
