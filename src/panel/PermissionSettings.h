// Requests permissions for the settings page, and looks again once the system has had time to act.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "model/Enumerations.h"
#include "panel/PanelServices.h"

#include <map>

namespace tavelin {

/// Whether each optional permission is granted; it always holds all of them.
using AdvancedPermissionSnapshot = std::map<OrvelAdvancedPermissionKind, bool>;

AdvancedPermissionSnapshot makeAdvancedPermissionSnapshot(const PermissionService& permissions);

class PermissionSettings {
public:
    /// The required permissions are part of the engine's state, which `refreshState` reads anew.
    PermissionSettings(const PanelServices& services, Callback<> refreshState);

    Observed<AdvancedPermissionSnapshot> advancedPermissionSnapshot;
    /// Set when a request for the microphone found no sound settings tool to open, until one opens.
    Observed<bool> isSoundToolMissing;
    /// Raised by every `refreshPermissions`.
    Callback<> onRequiredPermissionsChanged;

    void refreshPermissions();
    void refreshAdvancedPermissions();

    /// A microphone that is still not connected once asked for leads to the sound settings.
    void requestPermission(OrvelPermissionKind kind);
    void requestAdvancedPermission(OrvelAdvancedPermissionKind kind);

private:
    void scheduleRequiredPermissionRecheck();

    PanelServices m_services;
    Callback<> m_refreshState;
    Lifetime m_lifetime;
};

} // namespace tavelin
