// What every client of the backend works with. All of it outlives the clients, which live on the main thread.
#pragma once

#include "base/Scheduler.h"
#include "platform/BuildValues.h"
#include "platform/URLSession.h"

namespace tavelin {

class OrvelLocalStore;

struct BackendEnvironment {
    OrvelLocalStore& store;
    URLSession& urlSession;
    const BuildValues& build;
    Scheduler& scheduler;
};

} // namespace tavelin
