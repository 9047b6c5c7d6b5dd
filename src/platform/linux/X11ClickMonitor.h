// Hears of mouse buttons anywhere on an X11 desktop through XInput 2's raw events, which take nothing from the target.
#pragma once

#include "base/Listeners.h"
#include "platform/OutsideClickMonitor.h"
#include "platform/linux/X11Thread.h"

namespace tavelin {

class X11ClickMonitor final : public OutsideClickMonitor {
public:
    explicit X11ClickMonitor(Executor& home);

    Cancellable watch(Callback<QPoint> listener) override;

private:
    void start();
    void reportClick();

    Executor& m_home;
    Listeners<QPoint> m_listeners;
    // Both exist only while somebody is watching, so that clicks do not wake us otherwise.
    std::unique_ptr<X11Connection> m_connection;
    std::optional<X11Thread> m_thread;
    Lifetime m_lifetime;
};

} // namespace tavelin
