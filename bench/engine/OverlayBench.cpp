/*
 * Measures how long the screen takes to dim after the screenshot shortcut, judged by a pixel read
 * back from the screen. A small white window serves as the probe: a run waits until it is white,
 * starts the screenshot, waits until it is no longer white and closes the overlay with Escape. The
 * series is done once without the HUD and once with a message on it.
 */
#include "base/EventLoopScheduler.h"
#include "bench/support/Measuring.h"
#include "platform/linux/X11ScreenCapture.h"
#include "support/engine/ResultPanelFixture.h"
#include "support/screen/Overlay.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace tavelin::bench {
namespace {

using test::waitUntil;

constexpr int runs = 9;

/// As the X server shows it, after the compositor.
bool isCornerWhite()
{
    // The pixel at 50, 50 is the middle of the square of 20 by 20 that the test puts at 40, 40.
    return QGuiApplication::primaryScreen()->grabWindow(0, 50, 50, 1, 1).toImage().pixelColor(0, 0) == Qt::white;
}

TEST(Screenshot, OverlayAfterTheShortcut)
{
    EventLoopScheduler scheduler;
    X11ScreenCapture capture;
    test::ResultPanelFixture engine;
    engine.launchOn(scheduler, engine.desktop.services, capture, engine.textRecognizer);

    // Without the window manager the square stays where setGeometry puts it and gets no frame, so
    // the pixel looked at is surely part of it.
    QLabel corner(nullptr, Qt::X11BypassWindowManagerHint);
    corner.setPalette(QPalette(Qt::white, Qt::white));
    corner.setGeometry(40, 40, 20, 20);
    corner.show();

    for (const bool hudIsShown : {false, true}) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            if (hudIsShown)
                engine.controller->hud().showState(RecordingHUD::Message{"message"});
            // The overlay of the run before may still be up. Starting the clock then would find
            // the corner dark at once and measure nothing.
            ASSERT_TRUE(waitUntil(isCornerWhite));
            times.push_back(milliseconds([&] {
                engine.controller->startScreenshotTranslate();
                ASSERT_TRUE(waitUntil(std::not_fn(isCornerWhite)));
            }));
            QTest::keyPress(test::overlayWindows().at(0), Qt::Key_Escape);
        }
        report({.name = QString("Screenshot shortcut to dimmed screen") + (hudIsShown ? ", HUD hidden first" : ""),
                .value = median(times),
                .target = 100});
    }
}

} // namespace
} // namespace tavelin::bench
