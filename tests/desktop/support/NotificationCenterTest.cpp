#include "base/Files.h"
#include "platform/linux/DBusNotificationCenter.h"
#include "support/common/Programs.h"
#include "support/common/Testing.h"

#include <csignal>

namespace tavelin::test {
namespace {

struct NotificationCenterTest : testing::Test {
    DBusNotificationCenter center;
    std::vector<NotificationResponse> responses;
    const NotificationRequest request{"id", "Title", "Body", "category", {{"key", "value"}}};

    NotificationCenterTest()
    {
        center.setCategories({{"category", "category.button", "Press"}});
        center.onResponse = [this](const NotificationResponse& response) { responses.push_back(response); };
    }
    ~NotificationCenterTest() override { outputOf("dunstctl", {"close-all"}); }

    static bool comesToShow(int count)
    {
        return waitUntil([&] { return outputOf("dunstctl", {"count", "displayed"}).trimmed().toInt() == count; });
    }

    NotificationAuthorization status()
    {
        std::optional<NotificationAuthorization> answer;
        center.authorizationStatus([&](NotificationAuthorization given) { answer = given; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value();
    }
};

TEST_F(NotificationCenterTest, AClickComesBackWithTheUserInfo)
{
    ASSERT_EQ(status(), NotificationAuthorization::authorized);
    center.add(request);
    ASSERT_TRUE(comesToShow(1));
    outputOf("dunstctl", {"action"});
    ASSERT_TRUE(waitUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses.front(), (NotificationResponse{defaultNotificationAction, request.userInfo}));
}

TEST_F(NotificationCenterTest, ARepeatReplacesItsTwinAndTextIsNotMarkup)
{
    center.add({.identifier = "same", .title = "First"});
    center.add({.identifier = "same", .title = "Second", .body = "<b>1 & 2</b>"});
    const auto history = [] { return outputOf("dunstctl", {"history"}); };
    ASSERT_TRUE(waitUntil([&] { return history().contains("First"); }));
    ASSERT_TRUE(comesToShow(1));

    outputOf("dunstctl", {"close-all"});
    EXPECT_TRUE(waitUntil([&] { return history().contains("&lt;b&gt;1 &amp; 2"); })) << history().toStdString();
}

TEST_F(NotificationCenterTest, ARequestStartsTheDaemonAndItsButtonComesBack)
{
    // The daemon offers the buttons through a menu program; this one picks ours by its title.
    writePrivateFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/dunst/dunstrc", "[global]\ndmenu = /bin/grep Press\n")
        .value();
    const QByteArray owner =
        outputOf("dbus-send",
                 {"--print-reply=literal", "--dest=org.freedesktop.DBus", "/",
                  "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.freedesktop.Notifications"});
    const int daemon = owner.trimmed().split(' ').last().toInt();
    ASSERT_GT(daemon, 0);
    kill(daemon, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return status() == NotificationAuthorization::notDetermined; }));

    center.requestAuthorization([&](bool granted) {
        EXPECT_TRUE(granted);
        center.add(request);
    });
    ASSERT_TRUE(waitUntil([&] { return status() == NotificationAuthorization::authorized; }));
    ASSERT_TRUE(comesToShow(1));
    outputOf("dunstctl", {"context"});
    ASSERT_TRUE(waitUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses.front(), (NotificationResponse{"category.button", request.userInfo}));
}

} // namespace
} // namespace tavelin::test
