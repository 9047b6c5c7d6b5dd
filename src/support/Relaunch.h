// Quits the application and starts it again.
#pragma once

#include "base/Callback.h"
#include "platform/BuildValues.h"
#include "platform/Workspace.h"

namespace tavelin {

/// The new instance starts only once this process has gone: any earlier, it would hand over to this one and quit.
/// When that cannot be arranged the application keeps running, and the result is false.
bool relaunchApplication(Workspace& workspace, const BuildValues& build, const Callback<>& terminate);

} // namespace tavelin
