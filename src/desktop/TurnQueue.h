// Runs asynchronous jobs one at a time. Pasting and copying both borrow the clipboard: if they overlapped, one would
// take the other's text for the user's own and put that back.
#pragma once

#include "base/Callback.h"

#include <deque>

namespace tavelin {

class TurnQueue {
public:
    /// Starts the job now when it is free, else after those before it. The job must call `endTurn` exactly once.
    void take(Callback<> job);
    void endTurn();

private:
    std::deque<Callback<>> m_waiting;
    bool m_taken = false;
};

} // namespace tavelin
