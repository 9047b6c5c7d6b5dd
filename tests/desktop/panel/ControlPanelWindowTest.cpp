/*
 * Checks the control panel's window against a real window manager: that showing it again brings it
 * back from wherever it went, and that dragging its background moves it. Each page is a bare
 * title, since only the window matters. xdotool plays the user, and the window's state is polled
 * after each command because the window manager acts later.
 */
#include "base/Format.h"
#include "support/panel/PanelFixture.h"
#include "support/platform_linux/DesktopTools.h"
#include "uikit/Text.h"

#include <QWidget>
#include <QWindow>

namespace tavelin::test {
namespace {

// The command is split at each space, so no argument may contain one.
QString xdotool(const QString& command)
{
    return QString::fromUtf8(runTool("xdotool", command.split(' '))).trimmed();
}

struct ControlPanelWindowTest : testing::Test, PanelFixture {
    QWidget& window = showPanel([](PanelPage page) { return Text(titleOf(page)); });

    bool isOnScreen() const { return window.windowHandle()->isExposed(); }
    bool comesToTheFront()
    {
        return waitUntil([this] { return isOnScreen() && window.isActiveWindow(); });
    }
};

TEST_F(ControlPanelWindowTest, ComesBackToTheUserFromWhereverItIs)
{
    ASSERT_TRUE(comesToTheFront());
    const QRect place = window.geometry();
    // Desktops count from 0, so the second command goes to the second desktop and leaves the
    // window behind on the first.
    for (const QString& away : {format("windowminimize {}", window.winId()), QString("set_desktop 1")}) {
        xdotool(away);
        ASSERT_TRUE(waitUntil([this] { return !isOnScreen(); })) << away;
        windowController->show();
        EXPECT_TRUE(comesToTheFront()) << away;
        EXPECT_TRUE(waitUntil([&] { return window.geometry() == place; })) << away;
    }
    // The user is still on the second desktop, so the window came to them and did not pull them
    // back.
    EXPECT_EQ(xdotool("get_desktop"), "1");
}

TEST_F(ControlPanelWindowTest, IsMovedByDraggingItsBackground)
{
    ASSERT_TRUE(comesToTheFront());
    const auto position = [this] { return xdotool(format("getwindowgeometry {}", window.winId())); };
    const QString before = position();
    xdotool(format("mousemove --window {} 100 400 mousedown 1", window.winId()));
    // The pointer is nudged by 6 pixels at each poll until the window has moved, so no single step
    // has to be enough.
    EXPECT_TRUE(waitUntil([&] {
        xdotool("mousemove_relative 6 0");
        return position() != before;
    }));
    xdotool("mouseup 1");
}

} // namespace
} // namespace tavelin::test
