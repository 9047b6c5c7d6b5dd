// What this application may use. Linux asks nobody for consent: a permission is granted when its service answers.
#pragma once

#include "base/Callback.h"

namespace tavelin {

enum class SystemPermission { microphone, accessibility, inputMonitoring, screenRecording, camera, bluetooth };

/// Main thread only.
class SystemPermissions {
public:
    virtual ~SystemPermissions() = default;

    /// Changes nothing, and is cheap enough to be polled.
    virtual bool isGranted(SystemPermission permission) = 0;
    /// Switches the service on where that is possible. The completion is queued, with whether it is granted then.
    virtual void request(SystemPermission permission, Callback<bool> completion) = 0;
};

} // namespace tavelin
