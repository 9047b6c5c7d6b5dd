/*
 * Shows the recording HUD on a real X11 desktop and checks what only a real one can tell: who
 * keeps the keyboard, where clicks end up and which pixels are seen. Each test brings the HUD into
 * a state through show(), then clicks its buttons with the real pointer or reads the screen back.
 * The last test also stops the compositor, to compare the look with and without it.
 */
#include "base/EventLoopScheduler.h"
#include "platform/linux/X11Compositor.h"
#include "support/hud/SampleStates.h"
#include "support/model/ScopedLocale.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/Pointer.h"
#include "support/platform_linux/TargetProgram.h"
#include "support/uikit/Views.h"
#include "uikit/FloatingWindow.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace tavelin::test {
namespace {

class HUDOnTheDesktop : public testing::Test {
protected:
    // Both hooks are static, so they are set for FloatingWindow as a whole and not for this HUD
    // alone.
    HUDOnTheDesktop()
    {
        FloatingWindow::setCompositorCheck(isCompositorRunning);
        FloatingWindow::setInputShaper(setInputShape);
    }

    // A failed ASSERT in here leaves only this function; the test that called it goes on with the
    // failure recorded.
    void show(const HUDState& state)
    {
        hud.showState(state);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&hud.window(), 30'000));
        // A round trip, after which the server has moved the window.
        hud.window().screen()->grabWindow(0, 0, 0, 1, 1);
    }

    /// What the screen shows where the HUD is.
    QImage onScreen()
    {
        // Window 0 stands for the whole screen, so the picture includes whatever shows through or
        // around the HUD.
        const QRect area = hud.window().geometry();
        return hud.window().screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }

    // The tests find the buttons by their English labels, so the language is set before the HUD is
    // built.
    ScopedLocale english{L10n::AppLocale::enUS};
    EventLoopScheduler scheduler;
    RecordingHUD hud{scheduler};
};

TEST_F(HUDOnTheDesktop, AnEditorKeepsTheFocusWhileButtonsAreClicked)
{
    TargetProgram editor(TargetProgram::Kind::gtkEditor);
    int clicks = 0;
    // One counter serves both buttons, so it must read 1 after the first click and 2 after the
    // second.
    hud.model.onFinish = hud.model.onInsertResult = [&] { ++clicks; };

    show(sampleListening());
    clickWithPointer(findButton(hud.window(), "Finish"));
    ASSERT_TRUE(waitUntil([&] { return clicks == 1; }));
    tapKeys({keycode::a});

    show(RecordingHUD::Result{"words"});
    clickWithPointer(findButton(hud.window(), "Insert"));
    ASSERT_TRUE(waitUntil([&] { return clicks == 2; }));
    tapKeys({keycode::c});

    // One key was typed after each click. Had either click taken the focus, its letter would be
    // lacking here.
    editor.expectContents("ac");
    EXPECT_FALSE(hud.window().isActiveWindow());
}

TEST_F(HUDOnTheDesktop, ClicksBesideTheCapsuleReachWhatLiesBehind)
{
    QPushButton backdrop;
    backdrop.setWindowFlags(Qt::X11BypassWindowManagerHint);
    backdrop.setGeometry(backdrop.screen()->geometry());
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop, 30'000));
    const QSignalSpy clicksBehind(&backdrop, &QPushButton::clicked);
    bool finished = false;
    hud.model.onFinish = [&] { finished = true; };

    ASSERT_TRUE(waitUntil(isCompositorRunning));
    show(sampleListening());
    EXPECT_TRUE(waitUntil([&] {
        // This point is inside the window's rectangle, 30 pixels from its left edge and 40 above
        // its bottom, but beside the capsule. The press is repeated until the backdrop gets one.
        pressPointer(hud.window().geometry().bottomLeft() + QPoint(30, -40));
        releasePointer();
        return !clicksBehind.empty();
    }));
    clickWithPointer(findButton(hud.window(), "Finish"));
    EXPECT_TRUE(waitUntil([&] { return finished; }));
}

TEST_F(HUDOnTheDesktop, WhatLiesBehindShowsAroundItWithAndWithoutACompositor)
{
    QWidget backdrop(nullptr, Qt::X11BypassWindowManagerHint);
    backdrop.setPalette(QPalette(Qt::cyan, Qt::cyan));
    backdrop.setGeometry(backdrop.screen()->geometry());
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop, 30'000));

    // The corner must be bare backdrop and the upper middle white capsule. Near the bottom a green
    // above 200 is enough: pure cyan has 255 and a light shadow lowers it a little, while a black,
    // unpainted area would have 0.
    const auto looksRight = [&] {
        const QImage seen = onScreen();
        const int middle = seen.width() / 2;
        return seen.pixelColor(0, 0) == Qt::cyan && seen.pixelColor(middle, 16) == Qt::white
            && seen.pixelColor(middle, seen.height() - 20).green() > 200;
    };
    const auto hasShadow = [&] {
        return onScreen().pixelColor(hud.window().width() / 2, hud.window().height() - 20) != Qt::cyan;
    };

    ASSERT_TRUE(waitUntil(isCompositorRunning));
    show(RecordingHUD::NetworkUnavailable{});
    EXPECT_TRUE(waitUntil(looksRight));
    EXPECT_TRUE(hasShadow());

    // The script that made this desktop is the parent of both the compositor and this program.
    const int compositor = runTool("pgrep", {"-x", "xcompmgr", "-P", QString::number(getppid())}).toInt();
    // Output that is not a single number turns into 0, and kill(0) would signal this program's own
    // process group.
    ASSERT_GT(compositor, 1);
    kill(compositor, SIGTERM);
    ASSERT_TRUE(waitUntil([] { return !isCompositorRunning(); }));
    for (const HUDState& state : {HUDState(RecordingHUD::Transcribing{}), HUDState(RecordingHUD::Result{"words"})}) {
        // Each state is shown anew after the compositor has gone, so the picture judged is one
        // made without it.
        show(state);
        EXPECT_TRUE(waitUntil(looksRight));
        EXPECT_FALSE(hasShadow());
    }
}

} // namespace
} // namespace tavelin::test
