/*
 * Asks the system for permissions and reads back what was granted. The required ones are not kept
 * here: each look runs the callback handed to the constructor and then tells the listeners. The
 * advanced ones are read straight from the permission service into an observed map. Answers arrive
 * after the request has returned, so every deferred callback goes through `m_lifetime`.
 */
#include "panel/PermissionSettings.h"

#include "desktop/PermissionService.h"

namespace tavelin {
namespace {

constexpr Seconds recheckDelay = 1s;

} // namespace

AdvancedPermissionSnapshot makeAdvancedPermissionSnapshot(const PermissionService& permissions)
{
    AdvancedPermissionSnapshot snapshot;
    for (const auto kind : allCases<OrvelAdvancedPermissionKind>())
        snapshot[kind] = permissions.isGranted(kind);
    return snapshot;
}

PermissionSettings::PermissionSettings(const PanelServices& services, Callback<> refreshState)
    : m_services(services)
    , m_refreshState(std::move(refreshState))
{
    refreshAdvancedPermissions();
}

void PermissionSettings::refreshPermissions()
{
    // State first, listeners second: a listener that reads the state must find the new grants in
    // it.
    m_refreshState();
    notify(onRequiredPermissionsChanged);
}

void PermissionSettings::refreshAdvancedPermissions()
{
    advancedPermissionSnapshot.set(makeAdvancedPermissionSnapshot(m_services.permissions));
}

void PermissionSettings::requestPermission(OrvelPermissionKind kind)
{
    PermissionService& permissions = m_services.permissions;
    switch (kind) {
    case OrvelPermissionKind::microphone:
        permissions.requestMicrophoneAccess(m_lifetime.guard([this](bool granted) {
            refreshPermissions();
            // Asking changes nothing here: what mends it is a microphone, chosen or switched on in the sound settings.
            if (!granted)
                isSoundToolMissing.set(!m_services.permissions.openPrivacySettings(OrvelPermissionKind::microphone));
        }));
        // The answer itself triggers the refresh, so the microphone needs no timed recheck.
        return;
    case OrvelPermissionKind::accessibility:
        permissions.requestAccessibility();
        refreshPermissions();
        break;
    case OrvelPermissionKind::inputMonitoring:
        permissions.requestInputMonitoring(true, m_lifetime.guard([this] { refreshPermissions(); }));
        break;
    // No request is made for this kind; the user is taken to the input monitoring page, and only
    // the recheck below can notice a change.
    case OrvelPermissionKind::hotkey: permissions.openPrivacySettings(OrvelPermissionKind::inputMonitoring); break;
    }
    scheduleRequiredPermissionRecheck();
}

void PermissionSettings::requestAdvancedPermission(OrvelAdvancedPermissionKind kind)
{
    m_services.permissions.requestAdvancedPermissionAccess(
        kind, m_lifetime.guard([this](bool) { refreshAdvancedPermissions(); }));
}

void PermissionSettings::scheduleRequiredPermissionRecheck()
{
    // Each request starts its own recheck, so two requests within a second refresh twice, which is
    // harmless as a refresh only reads.
    m_services.scheduler.after(recheckDelay, m_lifetime.guard([this] { refreshPermissions(); })).detach();
}

} // namespace tavelin
