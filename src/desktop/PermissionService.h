// Checks and requests the permissions, and opens the settings tool where each can be mended.
#pragma once

#include "base/Scheduler.h"
#include "model/Enumerations.h"
#include "platform/SystemPermissions.h"
#include "platform/Workspace.h"

#include <vector>

namespace tavelin {

/// Main thread only. Completions are always queued, and may be empty.
class PermissionService {
public:
    PermissionService(Scheduler& scheduler, SystemPermissions& system, Workspace& workspace);

    /// `hotkey` stands for input monitoring.
    bool isGranted(OrvelPermissionKind kind) const;
    bool isGranted(OrvelAdvancedPermissionKind kind) const;
    /// Those of microphone, accessibility and input monitoring that are missing, in this order.
    std::vector<OrvelPermissionKind> missingRequiredPermissions() const;

    void requestMicrophoneAccess(Callback<bool> completion);
    void requestAccessibility();
    /// Asks for input monitoring and does nothing else.
    void registerInputMonitoring();
    /// Completes after 0.2 s, having opened the settings if it is still denied and the flag says so.
    void requestInputMonitoring(bool openSettingsWhenDenied, Callback<> completion);
    void requestAdvancedPermissionAccess(OrvelAdvancedPermissionKind kind, Callback<bool> completion);

    /// False when this desktop has no tool for it that could be started.
    bool openPrivacySettings(OrvelPermissionKind kind);
    void openOptionalPrivacySettings(OrvelAdvancedPermissionKind kind);

private:
    Scheduler& m_scheduler;
    SystemPermissions& m_system;
    Workspace& m_workspace;
    Lifetime m_lifetime;
};

} // namespace tavelin
