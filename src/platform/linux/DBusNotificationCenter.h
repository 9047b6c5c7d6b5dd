// Notifications through `org.freedesktop.Notifications`. Nobody is asked for consent: they are authorised while a
// daemon runs, and a request has the bus start one.
#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>

#include <map>

namespace tavelin {

class DBusNotificationCenter final : public QObject, public NotificationCenter {
    Q_OBJECT

public:
    void authorizationStatus(Callback<NotificationAuthorization> completion) override;
    void requestAuthorization(Callback<bool> completion) override;
    void setCategories(std::vector<NotificationCategory> categories) override;
    void add(const NotificationRequest& request) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id);

private:
    void listen();
    void show(const NotificationRequest& request, bool daemonReadsMarkup);
    void noteDelivered(uint id, const NotificationRequest& request);
    QStringList actionsOf(const NotificationRequest& request) const;
    std::optional<uint> deliveredID(const QString& identifier) const;

    bool m_listening = false;
    std::vector<NotificationCategory> m_categories;
    std::map<uint, NotificationRequest> m_delivered; ///< By the daemon's number.
};

} // namespace tavelin
