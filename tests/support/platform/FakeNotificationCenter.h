// A notification centre that keeps what it is given.
#pragma once

#include "base/Scheduler.h"
#include "platform/NotificationCenter.h"

namespace tavelin::test {

// Holds the registered categories and the delivered notifications in public lists that a test can
// read or change. Both authorization calls capture their answer when called and post it to the
// main thread's executor; a granted request does not change `status`. Adding a notification
// removes an earlier one with the same identifier, so the newest is last in `delivered`. `click`
// and `button` work on that last entry.
class FakeNotificationCenter final : public NotificationCenter {
public:
    explicit FakeNotificationCenter(Executor& mainThread)
        : m_mainThread(mainThread)
    {
    }

    void authorizationStatus(Callback<NotificationAuthorization> completion) override
    {
        m_mainThread.post([completion, answer = status] { completion(answer); });
    }

    void requestAuthorization(Callback<bool> completion) override
    {
        m_mainThread.post([completion, answer = grantsRequest] { completion(answer); });
    }

    void setCategories(std::vector<NotificationCategory> registered) override { categories = std::move(registered); }

    void add(const NotificationRequest& request) override
    {
        // The replacement moves to the end: adding a, b and then a again leaves b, a.
        std::erase_if(delivered, [&](const auto& earlier) { return earlier.identifier == request.identifier; });
        delivered.push_back(request);
    }

    /// Acts on the newest notification.
    void click(const QString& action = defaultNotificationAction) const
    {
        // Needs at least one delivered notification, since `back()` on an empty vector is
        // undefined.
        notify(onResponse, NotificationResponse{action, delivered.back().userInfo});
    }

    /// The button of the newest notification, as its category was registered, if it has one.
    std::optional<NotificationCategory> button() const
    {
        for (const NotificationCategory& category : categories) {
            if (category.identifier == delivered.back().categoryIdentifier)
                return category;
        }
        // Reached when the notification names no registered category.
        return std::nullopt;
    }

    NotificationAuthorization status = NotificationAuthorization::authorized;
    bool grantsRequest = true;
    std::vector<NotificationCategory> categories;
    std::vector<NotificationRequest> delivered;

private:
    Executor& m_mainThread;
};

} // namespace tavelin::test
