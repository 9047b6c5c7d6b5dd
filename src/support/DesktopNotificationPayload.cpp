#include "support/DesktopNotificationPayload.h"

#include "base/Format.h"
#include "desktop/MicrophoneTexts.h"
#include "model/L10n.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace tavelin {
namespace {

using enum OrvelPermissionKind;

QString permissionNotificationTitle(OrvelPermissionKind kind)
{
    switch (kind) {
    // The microphone is missing when no input is connected; there is no consent to give.
    case microphone: return L10n::text("未连接麦克风", "No Microphone Connected");
    case accessibility: return L10n::text("需要辅助功能权限", "Accessibility Permission Required");
    case inputMonitoring:
    case hotkey: return L10n::text("需要输入监控权限", "Input Monitoring Permission Required");
    }
    std::unreachable();
}

QString permissionNotificationBody(OrvelPermissionKind kind)
{
    switch (kind) {
    case microphone:
        return L10n::text("接上麦克风才能听写、翻译或语音提问，也可以在声音设置中选择其他输入设备。",
                          "Connect a microphone to dictate, translate, or ask by voice, or choose another input in "
                          "Sound Settings.");
    case accessibility:
        return L10n::text("开启后，Tavelin 才能把整理好的文字放回当前输入框。",
                          "Tavelin needs this to insert organized text back into the current app.");
    case inputMonitoring:
    case hotkey:
        return L10n::text("开启后，Tavelin 才能在其他 App 中响应全局快捷键。",
                          "Tavelin needs this to respond to global shortcuts in other apps.");
    }
    std::unreachable();
}

DesktopNotificationPayload inCategory(const NotificationCategory& category, DesktopNotificationPayload payload)
{
    payload.actionTitle = category.actionTitle;
    payload.actionIdentifier = category.actionIdentifier;
    payload.categoryIdentifier = category.identifier;
    return payload;
}

/// The button leads where a click leads: to the sound settings for a missing microphone, which no permission mends.
DesktopNotificationPayload routedTo(OrvelPermissionKind kind, DesktopNotificationPayload payload)
{
    payload.userInfo = {{NotificationRouting::actionKey, NotificationRouting::permission},
                        {NotificationRouting::permissionKindKey, rawValue(kind)}};
    return inCategory(kind == microphone ? soundSettingsNotificationCategory() : permissionNotificationCategory(),
                      std::move(payload));
}

} // namespace

NotificationCategory permissionNotificationCategory()
{
    return {.identifier = "orvel.notification.permission",
            .actionIdentifier = "orvel.notification.permission.openSettings",
            .actionTitle = L10n::text("打开系统设置", "Open System Settings")};
}

NotificationCategory soundSettingsNotificationCategory()
{
    return {.identifier = "orvel.notification.soundSettings",
            .actionIdentifier = "orvel.notification.soundSettings.open",
            .actionTitle = L10n::text("打开声音设置", "Open Sound Settings")};
}

NotificationCategory updateNotificationCategory()
{
    return {.identifier = "orvel.notification.update",
            .actionIdentifier = "orvel.notification.update.restart",
            .actionTitle = L10n::text("重启应用", "Restart App")};
}

DesktopNotificationPayload updateAvailableNotification(const QString& currentVersion, const QString& latestVersion)
{
    const QString body = L10n::text(
        "当前版本 {}。重启后可体验最新改进，也可以先在设置中查看发布说明。",
        "Current version {}. Restart to use the latest improvements, or view release notes in Settings first.");
    return inCategory(updateNotificationCategory(),
                      {.identifier = "orvel.update.available." + latestVersion,
                       .title = L10n::text("发现新版本 ", "New Version ") + latestVersion,
                       .body = format(body, currentVersion),
                       .userInfo = {{NotificationRouting::actionKey, NotificationRouting::update},
                                    {NotificationRouting::latestVersionKey, latestVersion}}});
}

DesktopNotificationPayload permissionRequiredNotification(OrvelPermissionKind kind)
{
    return routedTo(kind,
                    {.identifier = "orvel.permissions.required." + rawValue(kind),
                     .title = permissionNotificationTitle(kind),
                     .body = permissionNotificationBody(kind)});
}

std::optional<DesktopNotificationPayload> missingPermissionsNotification(std::vector<OrvelPermissionKind> kinds)
{
    std::erase(kinds, hotkey);
    if (kinds.empty())
        return std::nullopt;
    if (kinds.size() == 1)
        return permissionRequiredNotification(kinds.front());

    // A missing microphone is one that is not connected, which no permission mends.
    const bool lacksAMicrophone = std::ranges::count(kinds, microphone) > 0;
    QStringList names;
    QStringList titles;
    for (const OrvelPermissionKind kind : kinds) {
        names.append(rawValue(kind));
        if (kind != microphone)
            titles.append(titleOf(kind));
    }
    const QString body = lacksAMicrophone
        ? L10n::text("未连接麦克风、缺少{}权限时，听写、插入或全局快捷键可能不可用。",
                     "Dictation, insertion, or global shortcuts may not work until a microphone is connected and these "
                     "permissions are granted: {}.")
        : L10n::text("缺少{}权限时，听写、插入或全局快捷键可能不可用。",
                     "Dictation, insertion, or global shortcuts may not work until these permissions are granted: {}.");
    return routedTo(kinds.front(),
                    {.identifier = "orvel.permissions.missing." + names.join(u'.'),
                     .title = L10n::text("需要完成权限设置", "Permissions Required"),
                     .body = format(body, titles.join(u'、'))});
}

DesktopNotificationPayload noSoundToolNotification()
{
    return {.identifier = "orvel.permissions.noSoundTool",
            .title = permissionNotificationTitle(microphone),
            .body = noSoundToolText()};
}

DesktopNotificationPayload updateRolledBackNotification()
{
    return {.identifier = "orvel.update.rolledback",
            .title = L10n::text("更新未完成", "Update didn't finish"),
            .body = L10n::text("上次自动更新替换失败，已回滚到原版本，可稍后重试。",
                               "The last auto-update couldn't be applied and was rolled back to the previous version. "
                               "You can try again later.")};
}

} // namespace tavelin
