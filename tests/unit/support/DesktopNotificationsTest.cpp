#include "support/DesktopNotifications.h"

#include "base/Files.h"
#include "support/Relaunch.h"
#include "support/common/ManualScheduler.h"
#include "support/common/Testing.h"
#include "support/desktop/FakeDesktop.h"
#include "support/model/ScopedLocale.h"
#include "support/platform/FakeNotificationCenter.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tavelin::test {
namespace {

using enum OrvelPermissionKind;

struct DesktopNotificationsTest : testing::Test {
    ManualScheduler scheduler;
    FakeDesktop desktop{scheduler};
    FakeNotificationCenter center{scheduler};
    DesktopNotifications notifications{scheduler, center, desktop.services.permissions};

    void post(const std::optional<DesktopNotificationPayload>& payload)
    {
        notifications.post(payload);
        settle();
    }
};

TEST_F(DesktopNotificationsTest, MissingPermissionsAreNamedWithoutTheHotkey)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    EXPECT_FALSE(missingPermissionsNotification({hotkey}));
    EXPECT_EQ(missingPermissionsNotification({hotkey, microphone}), permissionRequiredNotification(microphone));
    const DesktopNotificationPayload noMicrophone = permissionRequiredNotification(microphone);
    EXPECT_EQ(noMicrophone.identifier, "orvel.permissions.required.microphone");
    EXPECT_EQ(noMicrophone.title, "No Microphone Connected");

    post(missingPermissionsNotification({microphone, inputMonitoring, hotkey}));
    const NotificationRequest& shown = center.delivered.at(0);
    EXPECT_EQ(shown.identifier, "orvel.permissions.missing.microphone.inputMonitoring");
    EXPECT_TRUE(shown.body.endsWith("granted: Microphone、Input Monitoring.")) << shown.body;
    EXPECT_EQ(shown.categoryIdentifier, center.categories.at(0).identifier);
    EXPECT_EQ(center.categories.at(0).actionTitle, "Open System Settings");
}

TEST_F(DesktopNotificationsTest, PostsOnlyWhenAllowed)
{
    using enum NotificationAuthorization;
    for (const auto& [status, grants, shown] : {std::tuple{authorized, false, 1U},
                                                {notDetermined, true, 1U},
                                                {notDetermined, false, 0U},
                                                {denied, true, 0U}}) {
        center.delivered.clear();
        center.status = status;
        center.grantsRequest = grants;
        post(updateRolledBackNotification());
        EXPECT_EQ(center.delivered.size(), shown);
    }
}

TEST_F(DesktopNotificationsTest, ClicksOpenTheRightPaneOrRunTheUpdateAction)
{
    int updateActions = 0;
    notifications.onUpdateAction = [&] { ++updateActions; };

    post(missingPermissionsNotification({microphone, accessibility}));
    center.click();
    post(permissionRequiredNotification(inputMonitoring));
    center.click("orvel.notification.permission.openSettings");
    center.click("unknown");
    post(updateAvailableNotification("1.0", "1.1"));
    center.click();
    center.click("orvel.notification.update.restart");
    post(updateRolledBackNotification());
    center.click();
    center.click("orvel.notification.permission.openSettings");
    settle();

    EXPECT_THAT(desktop.workspace.openedPanes,
                testing::ElementsAre(SystemSettingsPane::microphone, SystemSettingsPane::inputMonitoring,
                                     SystemSettingsPane::accessibility));
    EXPECT_EQ(updateActions, 2);
    EXPECT_THAT(desktop.workspace.launched, testing::IsEmpty());
}

TEST(RelaunchTest, TheNewInstanceStartsOnlyAfterTheOldOneHasGone)
{
    const QTemporaryDir root;
    const BuildValues build{.executablePath = root.filePath("it's $(here)")};
    writePrivateFile(build.executablePath, "#!/bin/sh\necho started\n").value();
    QFile::setPermissions(build.executablePath, QFile::ReadOwner | QFile::ExeOwner);

    FakeWorkspace workspace;
    int terminations = 0;
    EXPECT_TRUE(relaunchApplication(workspace, build, [&] { ++terminations; }));
    workspace.canStartPrograms = false;
    EXPECT_FALSE(relaunchApplication(workspace, build, [&] { ++terminations; }));
    EXPECT_EQ(terminations, 1);

    // Another process stands in for this one, which cannot exit.
    QProcess old;
    old.start("cat", QStringList());
    ASSERT_TRUE(old.waitForStarted());
    QStringList command = workspace.launched.at(0);
    command.replace(command.indexOf(QString::number(QCoreApplication::applicationPid())),
                    QString::number(old.processId()));

    QProcess waiter;
    waiter.start(command.first(), command.sliced(1));
    EXPECT_FALSE(waiter.waitForReadyRead(300));
    old.closeWriteChannel();
    ASSERT_TRUE(old.waitForFinished() && waiter.waitForFinished());
    EXPECT_EQ(waiter.readAll(), "started\n");
}

} // namespace
} // namespace tavelin::test
