// The desktop's notifications, and what the user does with them.
#pragma once

#include "base/Callback.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavelin {

using NotificationUserInfo = std::map<QString, QString>;

/// Gives its notifications one button.
struct NotificationCategory {
    QString identifier;
    QString actionIdentifier;
    QString actionTitle;

    bool operator==(const NotificationCategory&) const = default;
};

struct NotificationRequest {
    QString identifier;
    QString title; ///< Plain text, as is the body.
    QString body;
    std::optional<QString> categoryIdentifier;
    NotificationUserInfo userInfo;

    bool operator==(const NotificationRequest&) const = default;
};

/// The action of a click on the notification itself.
inline constexpr auto defaultNotificationAction = "default";

struct NotificationResponse {
    QString actionIdentifier;
    NotificationUserInfo userInfo;

    bool operator==(const NotificationResponse&) const = default;
};

enum class NotificationAuthorization { notDetermined, denied, authorized };

/// Main thread only; completions are queued there.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    virtual void authorizationStatus(Callback<NotificationAuthorization> completion) = 0;
    virtual void requestAuthorization(Callback<bool> completion) = 0;

    virtual void setCategories(std::vector<NotificationCategory> categories) = 0;
    /// Shows it with the default sound, whichever application is in front, in place of a delivered notification with
    /// the same identifier. A failure is not reported.
    virtual void add(const NotificationRequest& request) = 0;

    Callback<const NotificationResponse&> onResponse;
};

} // namespace tavelin
