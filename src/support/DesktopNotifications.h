// Posts the application's notifications where the desktop allows it, and acts on the user's clicks.
#pragma once

#include "base/Scheduler.h"
#include "desktop/PermissionService.h"
#include "platform/NotificationCenter.h"
#include "support/DesktopNotificationPayload.h"

#include <optional>

namespace tavelin {

/// Main thread only. One for each centre, because it takes the centre's responses.
class DesktopNotifications {
public:
    DesktopNotifications(Scheduler& scheduler, NotificationCenter& center, PermissionService& permissions);

    /// Does nothing without a payload. One that the desktop refuses is dropped.
    void post(const std::optional<DesktopNotificationPayload>& payload);

    /// The user clicked a new-version notification or its button. Run the update menu's action: a mere relaunch would
    /// come back as the old version.
    Callback<> onUpdateAction;

private:
    void registerNotificationCategories();
    void deliverDesktopNotification(NotificationAuthorization status, const DesktopNotificationPayload& payload);
    void postDesktopNotification(const DesktopNotificationPayload& payload);

    void handleNotificationResponse(const NotificationResponse& response);
    void openPermissionSettingsFromNotification(const NotificationUserInfo& userInfo);
    void restartForUpdateFromNotification();

    Scheduler& m_scheduler;
    NotificationCenter& m_center;
    PermissionService& m_permissions;
    Lifetime m_lifetime;
};

} // namespace tavelin
