/*
 * Posts desktop notifications where they are authorized and turns the clicks on them into actions.
 * A payload goes from `post` through the centre's authorization status, and through a permission
 * request when that is undetermined, to `postDesktopNotification`. Clicks come back through
 * `onResponse`, which the constructor claims, and are routed by the button's identifier or by the
 * `userInfo` that the payload carried. The callbacks capture `this`, so each is wrapped by
 * `m_lifetime.guard`.
 */
#include "support/DesktopNotifications.h"

namespace tavelin {
namespace {

QString valueOf(const NotificationUserInfo& userInfo, const QString& key)
{
    // An absent key reads as a null string, so that a response without routing data simply matches
    // no route.
    return userInfo.contains(key) ? userInfo.at(key) : QString();
}

} // namespace

DesktopNotifications::DesktopNotifications(Scheduler& scheduler, NotificationCenter& center,
                                           PermissionService& permissions)
    : m_scheduler(scheduler)
    , m_center(center)
    , m_permissions(permissions)
{
    m_center.onResponse = m_lifetime.guard(std::bind_front(&DesktopNotifications::handleNotificationResponse, this));
}

void DesktopNotifications::post(const std::optional<DesktopNotificationPayload>& payload)
{
    if (!payload)
        return;
    registerNotificationCategories();
    // The payload is captured by value, because the answer may arrive after the caller's reference
    // has gone.
    m_center.authorizationStatus(m_lifetime.guard(
        [this, payload = *payload](NotificationAuthorization status) { deliverDesktopNotification(status, payload); }));
}

/// Before every notification, so that the buttons follow the interface language.
void DesktopNotifications::registerNotificationCategories()
{
    m_center.setCategories(
        {permissionNotificationCategory(), soundSettingsNotificationCategory(), updateNotificationCategory()});
}

void DesktopNotifications::deliverDesktopNotification(NotificationAuthorization status,
                                                      const DesktopNotificationPayload& payload)
{
    // Any status other than these two drops the payload silently; an undetermined one asks the
    // user first and posts only on consent.
    if (status == NotificationAuthorization::authorized) {
        postDesktopNotification(payload);
    } else if (status == NotificationAuthorization::notDetermined) {
        m_center.requestAuthorization(m_lifetime.guard([this, payload](bool granted) {
            if (granted)
                postDesktopNotification(payload);
        }));
    }
}

void DesktopNotifications::postDesktopNotification(const DesktopNotificationPayload& payload)
{
    m_center.add({.identifier = payload.identifier,
                  .title = payload.title,
                  .body = payload.body,
                  .categoryIdentifier = payload.categoryIdentifier,
                  .userInfo = payload.userInfo});
}

void DesktopNotifications::handleNotificationResponse(const NotificationResponse& response)
{
    const auto asksFor = [&](const NotificationCategory& category, const char* route) {
        // A click on the notification itself carries the default action and says nothing of its
        // category, so the route in `userInfo` decides. With `notificationAction` set to "update",
        // both permission tests fail and the update branch runs.
        if (response.actionIdentifier == defaultNotificationAction)
            return valueOf(response.userInfo, NotificationRouting::actionKey) == route;
        return response.actionIdentifier == category.actionIdentifier;
    };
    if (asksFor(permissionNotificationCategory(), NotificationRouting::permission)
        || asksFor(soundSettingsNotificationCategory(), NotificationRouting::permission))
        openPermissionSettingsFromNotification(response.userInfo);
    else if (asksFor(updateNotificationCategory(), NotificationRouting::update))
        restartForUpdateFromNotification();
}

void DesktopNotifications::openPermissionSettingsFromNotification(const NotificationUserInfo& userInfo)
{
    // A kind that is absent or unreadable falls back to accessibility, so the click still leads
    // somewhere.
    const auto kind = fromRawValue<OrvelPermissionKind>(valueOf(userInfo, NotificationRouting::permissionKindKey))
                          .value_or(OrvelPermissionKind::accessibility);
    m_scheduler.post(m_lifetime.guard([this, kind] {
        // A button that opened nothing must not leave the user clicking: a microphone can still be plugged in.
        if (!m_permissions.openPrivacySettings(kind) && kind == OrvelPermissionKind::microphone)
            post(noSoundToolNotification());
    }));
}

void DesktopNotifications::restartForUpdateFromNotification()
{
    // Goes through the scheduler instead of running inside the centre's response callback; what
    // happens next is up to the owner of `onUpdateAction`.
    m_scheduler.post(m_lifetime.guard([this] { notify(onUpdateAction); }));
}

} // namespace tavelin
