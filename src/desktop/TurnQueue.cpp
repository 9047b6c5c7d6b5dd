/*
 * Starts jobs in the order they came, each on the stack of whichever call freed the turn.
 */
#include "desktop/TurnQueue.h"

namespace tavelin {

void TurnQueue::take(Callback<> job)
{
    m_waiting.push_back(std::move(job));
    if (!m_taken)
        endTurn();
}

void TurnQueue::endTurn()
{
    m_taken = !m_waiting.empty();
    if (!m_taken)
        return;
    // Taken off the queue before it runs, since the job may itself call take or endTurn.
    const Callback<> next = std::move(m_waiting.front());
    m_waiting.pop_front();
    next();
}

} // namespace tavelin
