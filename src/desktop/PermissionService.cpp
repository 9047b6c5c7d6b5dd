/*
 * Maps the permission kinds of the interface to a system permission and the settings pane that
 * belongs to it, then passes the work on. Checks and requests go to SystemPermissions, and panes
 * are opened through Workspace. No answer is kept here, so each check calls the system object
 * again. Only input monitoring has a flow of its own: request, wait, check again, then perhaps
 * open the settings.
 */
#include "desktop/PermissionService.h"

namespace tavelin {

namespace {

constexpr Seconds inputMonitoringRecheckDelay = 200ms;

struct Service {
    SystemPermission permission;
    SystemSettingsPane pane;
};

// Input monitoring and the hotkey share one permission and one pane, so granting either grants
// both. The switch has no default: a new enumerator needs its own case, as reaching the end is
// undefined behaviour.
Service serviceOf(OrvelPermissionKind kind)
{
    switch (kind) {
    case OrvelPermissionKind::microphone: return {SystemPermission::microphone, SystemSettingsPane::microphone};
    case OrvelPermissionKind::accessibility:
        return {SystemPermission::accessibility, SystemSettingsPane::accessibility};
    case OrvelPermissionKind::inputMonitoring:
    case OrvelPermissionKind::hotkey: return {SystemPermission::inputMonitoring, SystemSettingsPane::inputMonitoring};
    }
    std::unreachable();
}

Service serviceOf(OrvelAdvancedPermissionKind kind)
{
    using enum OrvelAdvancedPermissionKind;
    switch (kind) {
    case screenRecording: return {SystemPermission::screenRecording, SystemSettingsPane::screenRecording};
    case camera: return {SystemPermission::camera, SystemSettingsPane::camera};
    case bluetooth: return {SystemPermission::bluetooth, SystemSettingsPane::bluetooth};
    }
    std::unreachable();
}

} // namespace

PermissionService::PermissionService(Scheduler& scheduler, SystemPermissions& system, Workspace& workspace)
    : m_scheduler(scheduler)
    , m_system(system)
    , m_workspace(workspace)
{
}

bool PermissionService::isGranted(OrvelPermissionKind kind) const
{
    return m_system.isGranted(serviceOf(kind).permission);
}

bool PermissionService::isGranted(OrvelAdvancedPermissionKind kind) const
{
    return m_system.isGranted(serviceOf(kind).permission);
}

// Starts from the full list and erases what is granted, which keeps the order. With only
// accessibility granted, the result is microphone, then inputMonitoring.
std::vector<OrvelPermissionKind> PermissionService::missingRequiredPermissions() const
{
    using enum OrvelPermissionKind;
    std::vector kinds{microphone, accessibility, inputMonitoring};
    std::erase_if(kinds, [this](OrvelPermissionKind kind) { return isGranted(kind); });
    return kinds;
}

void PermissionService::requestMicrophoneAccess(Callback<bool> completion)
{
    m_system.request(SystemPermission::microphone, std::move(completion));
}

void PermissionService::requestAccessibility()
{
    m_system.request(SystemPermission::accessibility, nullptr);
}

void PermissionService::registerInputMonitoring()
{
    m_system.request(SystemPermission::inputMonitoring, nullptr);
}

void PermissionService::requestInputMonitoring(bool openSettingsWhenDenied, Callback<> completion)
{
    registerInputMonitoring();
    // Runs after the delay, so the check sees an answer given in the meantime. The completion is
    // told nothing about the outcome: a caller that needs it must call isGranted.
    const auto recheck = [this, openSettingsWhenDenied, completion = std::move(completion)] {
        if (openSettingsWhenDenied && !isGranted(OrvelPermissionKind::inputMonitoring))
            openPrivacySettings(OrvelPermissionKind::inputMonitoring);
        notify(completion);
    };
    // No handle to the timer is kept, so two calls in quick succession each get their own check
    // and their own completion.
    m_scheduler.after(inputMonitoringRecheckDelay, m_lifetime.guard(recheck)).detach();
}

void PermissionService::requestAdvancedPermissionAccess(OrvelAdvancedPermissionKind kind, Callback<bool> completion)
{
    // Bluetooth alone has its settings opened at once, before the request and whatever the present
    // state is.
    if (kind == OrvelAdvancedPermissionKind::bluetooth)
        openOptionalPrivacySettings(kind);
    m_system.request(serviceOf(kind).permission, std::move(completion));
}

bool PermissionService::openPrivacySettings(OrvelPermissionKind kind)
{
    return m_workspace.openSettings(serviceOf(kind).pane);
}

void PermissionService::openOptionalPrivacySettings(OrvelAdvancedPermissionKind kind)
{
    m_workspace.openSettings(serviceOf(kind).pane);
}

} // namespace tavelin
