// Lets the test click into another application.
#pragma once

#include "base/Listeners.h"
#include "platform/OutsideClickMonitor.h"

namespace tavelin::test {

// Keeps the watchers in one listener list: `watch` adds to it, `click` passes a position to them,
// and `isWatched` tells whether any are left.
class FakeOutsideClickMonitor final : public OutsideClickMonitor {
public:
    Cancellable watch(Callback<QPoint> listener) override { return m_listeners.add(std::move(listener)); }

    void click(QPoint position) { m_listeners.notifyAll(position); }
    bool isWatched() const { return !m_listeners.empty(); }

private:
    Listeners<QPoint> m_listeners;
};

} // namespace tavelin::test
