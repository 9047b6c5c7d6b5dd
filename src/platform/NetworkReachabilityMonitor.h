// Watches whether this machine has a way out to the network.
#pragma once

#include "base/Callback.h"

namespace tavelin {

class NetworkReachabilityMonitor {
public:
    virtual ~NetworkReachabilityMonitor() = default;

    /// Raised on the main thread: once soon after construction, then whenever the routes change.
    Callback<bool> onStatusChange;
};

} // namespace tavelin
