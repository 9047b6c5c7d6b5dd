#include "platform/linux/DBusNotificationCenter.h"

#include "platform/BuildValues.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace tavelin {
namespace {

/// The daemon's name on the bus, and that of its interface.
constexpr auto daemonName = "org.freedesktop.Notifications";
constexpr auto daemonPath = "/org/freedesktop/Notifications";
constexpr int daemonsOwnTimeout = -1;

QDBusMessage toDaemon(const QString& method, const QVariantList& arguments = {})
{
    auto message = QDBusMessage::createMethodCall(daemonName, daemonPath, daemonName, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage toBus(const QString& method, const QVariantList& arguments)
{
    auto message =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
    message.setArguments(arguments);
    return message;
}

/// The completion is queued, and gets nothing when the call failed.
template <class Answer>
void call(QObject* owner, const QDBusMessage& message, Callback<std::optional<Answer>> completion)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(
            owner, [completion] { notify(completion, std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner, [watcher, completion] {
        watcher->deleteLater();
        const QDBusReply<Answer> reply = *watcher;
        notify(completion, reply.isValid() ? std::optional<Answer>(reply.value()) : std::nullopt);
    });
}

} // namespace

void DBusNotificationCenter::authorizationStatus(Callback<NotificationAuthorization> completion)
{
    call<bool>(this, toBus("NameHasOwner", {daemonName}), [completion](std::optional<bool> running) {
        using enum NotificationAuthorization;
        if (running)
            notify(completion, *running ? authorized : notDetermined);
        else
            notify(completion, denied);
    });
}

void DBusNotificationCenter::requestAuthorization(Callback<bool> completion)
{
    call<uint>(this, toBus("StartServiceByName", {daemonName, 0U}),
               [completion](std::optional<uint> outcome) { notify(completion, outcome.has_value()); });
}

void DBusNotificationCenter::setCategories(std::vector<NotificationCategory> categories)
{
    m_categories = std::move(categories);
}

void DBusNotificationCenter::add(const NotificationRequest& request)
{
    listen();
    call<QStringList>(this, toDaemon("GetCapabilities"), [this, request](const std::optional<QStringList>& features) {
        if (features)
            show(request, features->contains("body-markup"));
    });
}

/// Naming the sender makes the bus drop signals that another program forges.
void DBusNotificationCenter::listen()
{
    if (std::exchange(m_listening, true))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(daemonName, daemonPath, daemonName, "ActionInvoked", this, SLOT(actionInvoked(uint, QString)));
    bus.connect(daemonName, daemonPath, daemonName, "NotificationClosed", this, SLOT(notificationClosed(uint)));

    // The next daemon hands the same numbers to other applications' notifications.
    auto* watcher = new QDBusServiceWatcher(daemonName, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this](const QString&, const QString& oldOwner) {
        if (!oldOwner.isEmpty())
            m_delivered.clear();
    });
}

void DBusNotificationCenter::show(const NotificationRequest& request, bool daemonReadsMarkup)
{
    const QVariantMap hints{{"desktop-entry", releaseBundleIdentifier}, {"sound-name", "message-new-instant"}};
    const QVariantList arguments{"Tavelin",
                                 deliveredID(request.identifier).value_or(0U),
                                 releaseBundleIdentifier, // The icon's name.
                                 request.title,
                                 daemonReadsMarkup ? request.body.toHtmlEscaped() : request.body,
                                 actionsOf(request),
                                 hints,
                                 daemonsOwnTimeout};
    call<uint>(this, toDaemon("Notify", arguments), [this, request](std::optional<uint> id) {
        if (id)
            noteDelivered(*id, request);
    });
}

void DBusNotificationCenter::noteDelivered(uint id, const NotificationRequest& request)
{
    // A twin that was still on its way had no number yet by which to replace it.
    if (const auto twin = deliveredID(request.identifier); twin && twin != id) {
        m_delivered.erase(*twin);
        QDBusConnection::sessionBus().send(toDaemon("CloseNotification", {*twin}));
    }
    m_delivered[id] = request;
}

/// Identifiers and titles in turn.
QStringList DBusNotificationCenter::actionsOf(const NotificationRequest& request) const
{
    for (const NotificationCategory& category : m_categories) {
        if (category.identifier == request.categoryIdentifier)
            return {defaultNotificationAction, "", category.actionIdentifier, category.actionTitle};
    }
    return {};
}

std::optional<uint> DBusNotificationCenter::deliveredID(const QString& identifier) const
{
    for (const auto& [id, request] : m_delivered) {
        if (request.identifier == identifier)
            return id;
    }
    return std::nullopt;
}

void DBusNotificationCenter::actionInvoked(uint id, const QString& action)
{
    if (const auto found = m_delivered.find(id); found != m_delivered.end())
        notify(onResponse, NotificationResponse{action, found->second.userInfo});
}

void DBusNotificationCenter::notificationClosed(uint id)
{
    m_delivered.erase(id);
}

} // namespace tavelin
