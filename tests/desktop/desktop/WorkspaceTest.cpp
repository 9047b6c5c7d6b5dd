#include "base/Files.h"
#include "desktop/Applications.h"
#include "support/desktop/RealDesktop.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Desktop = RealDesktop;

TEST_F(Desktop, AnApplicationHasOneIdentifierAndCanBeActivated)
{
    Workspace& workspace = platform.workspace;
    const TargetProgram editor(Kind::gtkEditor);
    // No desktop entry matches this program yet, so its window class "qt-field" serves as both
    // identifier and name.
    const TargetProgram nameless(Kind::qtField);
    // A focused window of our own process, which must not appear among the running applications.
    // It also makes the later activation a real change of focus.
    QWidget ours;
    ours.setFocus();
    showAndFocus(ours);

    const ApplicationChoice fromFile =
        applicationChoiceAt(workspace, workspace.applicationFiles().folder + "/org.xfce.mousepad.desktop").value();
    // The choice made from the file equals the one made from the running window, so both ways lead
    // to one identifier.
    EXPECT_THAT(runningApplicationChoices(workspace), ElementsAre(fromFile, ApplicationChoice{"qt-field", "qt-field"}));
    EXPECT_FALSE(applicationChoiceAt(workspace, "/etc/passwd"));
    const QTemporaryDir pipes;
    const QString pipe = pipes.filePath("writer.desktop");
    // Opening a FIFO for reading normally blocks until a writer comes, so going by the file's
    // ending alone would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(applicationChoiceAt(workspace, pipe)); // and does not wait for a writer

    EXPECT_FALSE(workspace.activate("org.example.Absent"));
    EXPECT_TRUE(workspace.activate(fromFile.bundleIdentifier));
    EXPECT_TRUE(waitUntil(
        [&] { return services.selection.activeAppSnapshot().bundleIdentifier == fromFile.bundleIdentifier; }));

    // An application installed while we run is known at once.
    const QString installed = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/org.example.Field.desktop";
    // StartupWMClass ties the entry to the window that is already open, and the identifier becomes
    // the file name without ".desktop". The only Name stands under an action group and must not be
    // taken, so the identifier serves as the name too.
    ASSERT_TRUE(writePrivateFile(installed,
                                 "[Desktop Entry]\nType=Application\nStartupWMClass=qt-field\n"
                                 "[Desktop Action new]\nName=New Window\n"));
    EXPECT_THAT(runningApplicationChoices(workspace),
                ElementsAre(fromFile, ApplicationChoice{"org.example.Field", "org.example.Field"}));
}

TEST_F(Desktop, AWindowTitleOfManyMegabytesIsTakenCut)
{
    const TargetProgram field(Kind::qtField);
    const QString euro = "€"; // Three bytes, so that the cut falls inside one.
    // 22,369,621 signs of three bytes each, just under 64 MiB.
    giveActiveWindowTitle(euro.repeated((64 << 20) / 3).toUtf8());

    const QString title = platform.workspace.frontmostApplication().value().windowTitle.value_or("");
    // The cut is at 4096 bytes: 1365 whole signs take 4095, and the one byte left over is dropped
    // rather than turned into a broken character.
    ASSERT_EQ(title.size(), 4096 / 3);
    EXPECT_EQ(title, euro.repeated(4096 / 3));
    // The snapshot shortens the title further, to 1000 characters.
    EXPECT_EQ(services.selection.activeAppSnapshot().windowTitle, euro.repeated(1000));
    EXPECT_EQ(services.selection.activeAppSnapshot().bundleIdentifier, "qt-field");
}

// A window lists the types that it prefers first; any program can make its own list as long as the server holds.
TEST_F(Desktop, AWindowTypeListOfManyMegabytesIsReadAsItsStart)
{
    const TargetProgram field(Kind::qtField);
    constexpr std::size_t many = std::size_t{4} << 20;
    std::vector<QByteArray> types{"_NET_WM_WINDOW_TYPE_NORMAL"};
    // resize keeps the first entry and fills the other 4,194,303 with the utility type, so the
    // preferred type is normal and the application is listed.
    types.resize(many, "_NET_WM_WINDOW_TYPE_UTILITY");
    giveActiveWindowTypes(types);
    EXPECT_THAT(runningApplicationChoices(platform.workspace), ElementsAre(ApplicationChoice{"qt-field", "qt-field"}));

    types.assign(many, "_NET_WM_WINDOW_TYPE_UTILITY");
    // Now the normal type comes after 4,194,304 others, beyond the part that is read, so the
    // window counts as a utility and is left out.
    types.push_back("_NET_WM_WINDOW_TYPE_NORMAL");
    giveActiveWindowTypes(types);
    EXPECT_THAT(runningApplicationChoices(platform.workspace), IsEmpty());
}

TEST_F(Desktop, AddressesAndSettingsGoToTheDesktopsOwnTools)
{
    const QTemporaryDir tools;
    for (const char* name : {"xdg-open", "gnome-control-center", "pavucontrol"}) {
        const QString path = tools.filePath(name);
        // Each script writes its arguments, each followed by a bar, to a file beside itself: a and
        // b give "a|b|", and no arguments give a single "|".
        ASSERT_TRUE(writePrivateFile(path, "#!/bin/sh\nprintf '%s|' \"$@\" >\"$0.called\"\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // Runs on an early return from a failed assertion too, so later tests still find their tools.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    // Only the scripts can be found now. They still run, because /bin/sh is given by its full path
    // and printf is built into the shell.
    qputenv("PATH", tools.path().toUtf8());
    const auto wasCalled = [&](const QString& name, const QByteArray& arguments) {
        return waitUntil([&] { return readFile(tools.filePath(name + ".called")) == arguments; });
    };

    openURLString(platform.workspace, "https://example.test/a b?c=$(id)");
    // The space is encoded and the rest arrives unchanged as one argument; $(id) is not run by a
    // shell.
    EXPECT_TRUE(wasCalled("xdg-open", "https://example.test/a%20b?c=$(id)|"));

    // The variable is a list separated by colons, and GNOME must be recognised in second place.
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    EXPECT_TRUE(platform.workspace.openSettings(SystemSettingsPane::network));
    EXPECT_TRUE(wasCalled("gnome-control-center", "network|"));

    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    // On this desktop there is no tool for the network pane, while sound falls back to pavucontrol
    // without arguments.
    EXPECT_FALSE(platform.workspace.openSettings(SystemSettingsPane::network));
    EXPECT_TRUE(platform.workspace.openSettings(SystemSettingsPane::sound));
    EXPECT_TRUE(wasCalled("pavucontrol", "|"));
}

TEST_F(Desktop, PermissionsFollowTheServices)
{
    using enum OrvelPermissionKind;
    bool ready = false;
    desktop.whenReady([&] { ready = true; });
    ASSERT_TRUE(waitUntil([&] { return ready; }));
    EXPECT_THAT(services.permissions.missingRequiredPermissions(), ElementsAre());

    // Removes the source that serves as the microphone. It is loaded again at the end for the
    // tests that follow.
    runTool("pactl", {"unload-module", "module-remap-source"});
    EXPECT_TRUE(waitUntil([this] { return !services.permissions.isGranted(microphone); }));

    // Set before the second desktop is built, so that it starts in a Wayland session with an
    // accessibility bus address that leads nowhere.
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent");
    LinuxDesktop bare(scheduler, sound);
    DesktopServices bareServices(scheduler, bare.platform());
    // The request must still call back, with false, when there is no bus to reach.
    EXPECT_FALSE(
        resultOf<bool>([&](auto done) { bare.platform().permissions.request(SystemPermission::accessibility, done); }));
    EXPECT_THAT(bareServices.permissions.missingRequiredPermissions(),
                ElementsAre(microphone, accessibility, inputMonitoring));
    qputenv("XDG_SESSION_TYPE", "x11");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    runTool("pactl", {"load-module", "module-remap-source", "source_name=microphone", "master=voice.monitor"});
}

TEST_F(Desktop, OnlyClicksOutsideOurWindowsAreReported)
{
    QWidget ours;
    ours.setGeometry(100, 100, 200, 200);
    ours.setFocus();
    showAndFocus(ours);
    std::vector<QPoint> clicks;
    Cancellable watch = platform.outsideClicks.watch([&](QPoint position) {
        clicks.push_back(position);
        // Cancelling from inside the callback must end the watch, so only the first report is
        // kept. A wrongly reported earlier click would take its place and fail the check below.
        watch.cancel();
    });

    // The first click falls inside our window, which spans 100 to 299 both ways. The second is
    // outside, but button 4 is the wheel. Only the third counts.
    runTool("xdotool", {"mousemove", "200", "200", "click", "1"});
    runTool("xdotool", {"mousemove", "700", "600", "click", "4"});
    runTool("xdotool", {"mousemove", "800", "600", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return !clicks.empty(); }));
    EXPECT_THAT(clicks, ElementsAre(QPoint(800, 600)));
}

} // namespace
} // namespace tavelin::test
