// Network reachability as the kernel's routing tables have it, whichever program manages the network. It sends
// nothing, and sleeps until a route changes.
#pragma once

#include "platform/NetworkReachabilityMonitor.h"

#include <QSocketNotifier>

namespace tavelin {

class RouteMonitor final : public NetworkReachabilityMonitor {
public:
    RouteMonitor();
    ~RouteMonitor() override;

private:
    void report() const;

    int m_netlink;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
};

} // namespace tavelin
