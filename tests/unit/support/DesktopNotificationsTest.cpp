/*
 * Follows desktop notifications from their wording to what a click on them does, and checks the
 * relaunch after an update. A payload is built for the current language, post() hands it to the
 * fake notification center, and click() sends the user's answer back, which opens a settings pane,
 * runs the update action or posts a further notification. The work finishes on the scheduler, so
 * results are read after settle(). The relaunch test runs real processes instead.
 */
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

// The order of the members matters: the scheduler is built first because the fakes take it, and
// the notifications come last because they use all three.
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
    // The hotkey alone is not worth a notification. Beside the microphone it is left out, which
    // gives the same payload as the microphone by itself.
    EXPECT_FALSE(missingPermissionsNotification({hotkey}));
    EXPECT_EQ(missingPermissionsNotification({hotkey, microphone}), permissionRequiredNotification(microphone));
    const DesktopNotificationPayload noMicrophone = permissionRequiredNotification(microphone);
    EXPECT_EQ(noMicrophone.identifier, "orvel.permissions.required.microphone");
    EXPECT_EQ(noMicrophone.title, "No Microphone Connected");

    post(missingPermissionsNotification({microphone, inputMonitoring, hotkey}));
    const NotificationRequest& shown = center.delivered.at(0);
    // The identifier lists the remaining kinds in the order given, and the first of them becomes
    // the one a click leads to.
    EXPECT_EQ(shown.identifier, "orvel.permissions.missing.microphone.inputMonitoring");
    EXPECT_EQ(shown.userInfo.at(NotificationRouting::permissionKindKey), "microphone");
}

TEST_F(DesktopNotificationsTest, TheButtonSaysWhereItLeadsAndTheMicrophoneWhatIsMissing)
{
    struct Case {
        L10n::AppLocale locale;
        std::vector<OrvelPermissionKind> kinds;
        QString button;
        SystemSettingsPane pane;
    };
    // The first missing kind decides both the label and the pane, so a microphone followed by
    // accessibility still leads to the sound settings.
    const Case cases[] = {
        {L10n::AppLocale::enUS, {microphone}, "Open Sound Settings", SystemSettingsPane::microphone},
        {L10n::AppLocale::zhHans, {microphone}, "打开声音设置", SystemSettingsPane::microphone},
        {L10n::AppLocale::enUS, {microphone, accessibility}, "Open Sound Settings", SystemSettingsPane::microphone},
        {L10n::AppLocale::enUS, {accessibility}, "Open System Settings", SystemSettingsPane::accessibility},
        {L10n::AppLocale::zhHans, {accessibility, inputMonitoring}, "打开系统设置", SystemSettingsPane::accessibility},
    };
    for (const auto& [locale, kinds, button, pane] : cases) {
        SCOPED_TRACE(button.toStdString());
        const ScopedLocale language(locale);
        post(missingPermissionsNotification(kinds));
        ASSERT_TRUE(center.button());
        EXPECT_EQ(center.button()->actionTitle, button);
        center.click(center.button()->actionIdentifier);
        settle();
        // The opened panes pile up over the cases, so the last one belongs to this click.
        EXPECT_EQ(desktop.workspace.openedPanes.back(), pane);
    }

    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        const ScopedLocale language(locale);
        EXPECT_EQ(permissionRequiredNotification(microphone).body,
                  L10n::text("接上麦克风才能听写、翻译或语音提问，也可以在声音设置中选择其他输入设备。",
                             "Connect a microphone to dictate, translate, or ask by voice, or choose another input in "
                             "Sound Settings."));
    }
}

TEST_F(DesktopNotificationsTest, SeveralMissingPermissionsSayThatNoMicrophoneIsConnected)
{
    struct Case {
        L10n::AppLocale locale;
        std::vector<OrvelPermissionKind> kinds;
        QString body;
    };
    // A microphone is connected, not granted. It gets a clause of its own and is left out of the
    // permissions listed after it, as the first case shows with Input Monitoring alone.
    const Case cases[] = {
        {L10n::AppLocale::enUS,
         {microphone, inputMonitoring},
         "Dictation, insertion, or global shortcuts may not work until a microphone is connected and these permissions "
         "are granted: Input Monitoring."},
        {L10n::AppLocale::zhHans,
         {microphone, accessibility, inputMonitoring},
         "未连接麦克风、缺少辅助功能、输入监控权限时，听写、插入或全局快捷键可能不可用。"},
        {L10n::AppLocale::enUS,
         {accessibility, inputMonitoring},
         "Dictation, insertion, or global shortcuts may not work until these permissions are granted: "
         "Accessibility、Input Monitoring."},
        {L10n::AppLocale::zhHans,
         {accessibility, inputMonitoring},
         "缺少辅助功能、输入监控权限时，听写、插入或全局快捷键可能不可用。"},
    };
    for (const auto& [locale, kinds, body] : cases) {
        SCOPED_TRACE(body.toStdString());
        const ScopedLocale language(locale);
        EXPECT_EQ(missingPermissionsNotification(kinds).value().body, body);
    }
}

TEST_F(DesktopNotificationsTest, PostsOnlyWhenAllowed)
{
    using enum NotificationAuthorization;
    // Status, the answer to a request, and the number shown. The answer counts only while the
    // status is undetermined: an authorized app posts even with false, and a denied one does not
    // post even with true.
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
    // An action nobody knows must be ignored.
    center.click("unknown");
    post(updateAvailableNotification("1.0", "1.1"));
    center.click();
    center.click("orvel.notification.update.restart");
    post(updateRolledBackNotification());
    center.click();
    // This notification names no permission, yet the button's action is sent for it.
    center.click("orvel.notification.permission.openSettings");
    settle();

    // Seven clicks make three panes and two update actions, so some of them must do nothing.
    // Accessibility is opened last although neither permission notification has it as its first
    // kind.
    EXPECT_THAT(desktop.workspace.openedPanes,
                testing::ElementsAre(SystemSettingsPane::microphone, SystemSettingsPane::inputMonitoring,
                                     SystemSettingsPane::accessibility));
    EXPECT_EQ(updateActions, 2);
    EXPECT_THAT(desktop.workspace.launched, testing::IsEmpty());
}

TEST_F(DesktopNotificationsTest, AClickThatFindsNoSoundToolSaysSoInANotificationOfItsOwn)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    desktop.workspace.canStartPrograms = false;
    for (const auto& payload :
         {permissionRequiredNotification(microphone), *missingPermissionsNotification({microphone, accessibility})}) {
        SCOPED_TRACE(payload.identifier.toStdString());
        // The count below is then two: the notification itself and the answer to the click.
        center.delivered.clear();
        post(payload);
        center.click();
        settle();
        ASSERT_EQ(center.delivered.size(), 2U);
        const NotificationRequest& answer = center.delivered.back();
        EXPECT_EQ(answer.title, "No Microphone Connected");
        EXPECT_EQ(answer.body, "No sound settings tool can be opened here. Plug in a microphone directly.");
        EXPECT_EQ(answer.categoryIdentifier, std::nullopt) << "its button would lead nowhere again";

        // Clicking the answer itself does nothing more.
        center.click();
        settle();
        EXPECT_EQ(center.delivered.size(), 2U);
    }

    desktop.workspace.canStartPrograms = true;
    center.delivered.clear();
    post(permissionRequiredNotification(microphone));
    center.click(center.button().value().actionIdentifier);
    settle();
    // With a tool that starts, no answer follows, and the first notification remains the only one.
    EXPECT_EQ(center.delivered.size(), 1U) << "the sound settings opened";
    EXPECT_THAT(desktop.workspace.openedPanes, testing::Contains(SystemSettingsPane::microphone));
}

TEST(RelaunchTest, TheNewInstanceStartsOnlyAfterTheOldOneHasGone)
{
    const QTemporaryDir root;
    // The quote, the space and the $( ) would break or change the path if a shell read it as code,
    // so the start below also proves that it is passed on literally.
    const BuildValues build{.executablePath = root.filePath("it's $(here)")};
    writePrivateFile(build.executablePath, "#!/bin/sh\necho started\n").value();
    // Without the execute permission the script could not be started.
    QFile::setPermissions(build.executablePath, QFile::ReadOwner | QFile::ExeOwner);

    FakeWorkspace workspace;
    int terminations = 0;
    EXPECT_TRUE(relaunchApplication(workspace, build, [&] { ++terminations; }));
    workspace.canStartPrograms = false;
    EXPECT_FALSE(relaunchApplication(workspace, build, [&] { ++terminations; }));
    // Only the first call counts. When the new instance cannot be launched, the running one must
    // not be ended.
    EXPECT_EQ(terminations, 1);

    // Another process stands in for this one, which cannot exit.
    QProcess old;
    // cat runs until its input is closed, so the test decides when the old process goes.
    old.start("cat", QStringList());
    ASSERT_TRUE(old.waitForStarted());
    QStringList command = workspace.launched.at(0);
    // The launched command holds this process's id as an argument of its own, and it is swapped
    // for the id of cat.
    command.replace(command.indexOf(QString::number(QCoreApplication::applicationPid())),
                    QString::number(old.processId()));

    QProcess waiter;
    waiter.start(command.first(), command.sliced(1));
    // While cat lives, nothing may be printed; the wait has to run out after 300 ms.
    EXPECT_FALSE(waiter.waitForReadyRead(300));
    old.closeWriteChannel();
    // The old process is waited for first, which also collects it. Until then its id would still
    // exist and the waiter could go on waiting.
    ASSERT_TRUE(old.waitForFinished() && waiter.waitForFinished());
    EXPECT_EQ(waiter.readAll(), "started\n");
}

} // namespace
} // namespace tavelin::test
