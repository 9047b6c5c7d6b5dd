// The desktop notifications, in the interface language of the moment they are built.
#pragma once

#include "model/Enumerations.h"
#include "platform/NotificationCenter.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavelin {

struct DesktopNotificationPayload {
    QString identifier; ///< A notification replaces the delivered one with the same identifier.
    QString title;
    QString body;
    std::optional<QString> actionTitle;
    std::optional<QString> actionIdentifier;
    std::optional<QString> categoryIdentifier;
    NotificationUserInfo userInfo;

    bool operator==(const DesktopNotificationPayload&) const = default;
};

/// The keys and values of `userInfo`, by which a click finds its way.
namespace NotificationRouting {
inline constexpr auto actionKey = "notificationAction";
inline constexpr auto latestVersionKey = "latestVersion";
inline constexpr auto permissionKindKey = "permissionKind";
inline constexpr auto update = "update";
inline constexpr auto permission = "permission";
} // namespace NotificationRouting

NotificationCategory permissionNotificationCategory();
/// For the notifications whose click opens the sound settings, where a missing microphone is mended.
NotificationCategory soundSettingsNotificationCategory();
NotificationCategory updateNotificationCategory();

DesktopNotificationPayload updateAvailableNotification(const QString& currentVersion, const QString& latestVersion);
DesktopNotificationPayload permissionRequiredNotification(OrvelPermissionKind kind);
/// `hotkey` is left out; nothing when no other kind is missing.
std::optional<DesktopNotificationPayload> missingPermissionsNotification(std::vector<OrvelPermissionKind> kinds);
/// The answer to a click that was to open the sound settings for a missing microphone, where no tool for them starts.
DesktopNotificationPayload noSoundToolNotification();
DesktopNotificationPayload updateRolledBackNotification();

} // namespace tavelin
