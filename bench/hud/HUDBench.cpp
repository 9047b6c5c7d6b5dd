/*
 * Measures what the recording HUD costs: the time until a state is on screen, the processor time
 * of its moving level meter, and the timers that still fire once it is hidden. The fixture holds
 * one HUD on a real event loop, and the cases bring it into position with hide and
 * millisecondsToShow. Paint and timer events are counted by an event filter, which both ends the
 * waits and shows that something was drawn.
 */
#include "base/EventLoopScheduler.h"
#include "bench/support/Measuring.h"
#include "platform/linux/X11Compositor.h"
#include "support/hud/SampleStates.h"
#include "uikit/FloatingWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tavelin::bench {
namespace {

using namespace test;

/// Counts one kind of event, for one receiver or for all.
class EventCounter final : public QObject {
public:
    EventCounter(QObject& receiver, QEvent::Type type)
        : m_type(type)
    {
        // A filter on the application object sees the events of the objects in the main thread; on
        // another object it sees that object's own. Qt drops the filter when the counter is
        // destroyed.
        receiver.installEventFilter(this);
    }

    int count = 0;

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 0 or 1. Returning false lets the event go on to its receiver, so
        // counting changes nothing.
        count += event->type() == m_type;
        return false;
    }

    QEvent::Type m_type;
};

void runEventLoopFor(Seconds span)
{
    QEventLoop loop;
    QTimer::singleShot(wholeMilliseconds(span), &loop, &QEventLoop::quit);
    loop.exec();
}

class HUD : public testing::Test {
protected:
    HUD()
    {
        // These hooks belong to the class and not to one window. They are in place before a test
        // shows the HUD.
        FloatingWindow::setCompositorCheck(isCompositorRunning);
        FloatingWindow::setInputShaper(setInputShape);
    }

    // Ends the recording before it hides, then waits until the window is really gone. The settling
    // at the end keeps the leftovers of hiding out of the next measurement.
    void hide()
    {
        hud.recordingEnded();
        hud.hideHUD();
        ASSERT_TRUE(waitUntil([&] { return !hud.window().isVisible(); }));
        settle();
    }

    /// Until the display server has taken the painted window.
    double millisecondsToShow(const HUDState& state)
    {
        // Made before the state is shown, so that paints of an earlier state do not end the wait.
        const EventCounter paints(hud.window(), QEvent::Paint);
        return milliseconds([&] {
            hud.showState(state);
            EXPECT_TRUE(waitUntil([&] { return paints.count > 0; }));
            // Reading a pixel needs an answer, and X handles the requests of a connection in
            // order, so the answer comes after the drawing sent before it.
            hud.window().screen()->grabWindow(0, 0, 0, 1, 1);
        });
    }

    EventLoopScheduler scheduler;
    RecordingHUD hud{scheduler};
};

TEST_F(HUD, ShowingAState)
{
    // Must stay the first to show the HUD: fonts remain loaded, so a later show would no longer
    // include them.
    report({.name = "HUD: first state of a run on screen, fonts loaded on the way",
            .value = millisecondsToShow(sampleListening()),
            .target = 150});

    std::vector<double> fromHidden;
    for (int run = 0; run < 9; ++run) {
        hide();
        fromHidden.push_back(millisecondsToShow(sampleListening()));
    }
    report({.name = "HUD: listening on screen, from hidden", .value = median(fromHidden), .target = 16});

    std::map<QString, std::vector<double>> times;
    // Nothing is hidden within a round, so a state replaces the one before it in the window.
    for (int run = 0; run < 5; ++run) {
        hud.showState(RecordingHUD::Transcribing{});
        for (const auto& [name, state] : sampleStates())
            times[name].push_back(millisecondsToShow(state));
    }
    double slowest = 0;
    // The median is taken for each state before the largest is picked, so one stray run does not
    // decide: 3, 3, 4, 3, 20 counts as 3.
    for (const auto& [name, runs] : times)
        slowest = std::max(slowest, median(runs));
    report({.name = "HUD: slowest state on screen, in place of another", .value = slowest, .target = 16});
}

TEST_F(HUD, TheLiveMeter)
{
    constexpr Seconds span = 4s;
    millisecondsToShow(sampleListening());
    QTimer microphone;
    // The level swings between 0.01 and 0.11 and moves on by one radian every 20 ms, so the meter
    // has something new to draw at each tick.
    QObject::connect(&microphone, &QTimer::timeout,
                     [&, step = 0]() mutable { hud.updateLevel(0.06F + 0.05F * std::sin(float(++step))); });
    microphone.start(20ms);

    const EventCounter paints(hud.window(), QEvent::Paint);
    // std::clock counts the processor time of the process, not the time that passes. 0.08 s used
    // in a span of 4 s is a share of 2 %.
    const std::clock_t before = std::clock();
    runEventLoopFor(span);
    const Seconds used(double(std::clock() - before) / CLOCKS_PER_SEC);
    // A meter that stood still would cost little, so the share counts only if there was painting.
    EXPECT_GT(paints.count, 20);
    report({.name = "HUD: live meter, share of one core", .value = 100 * (used / span), .unit = "%", .target = 3});
}

TEST_F(HUD, Hidden)
{
    millisecondsToShow(sampleListening());
    hide();
    // Gives timers that hiding leaves behind the time to run out before the count begins.
    runEventLoopFor(0.5s);

    const EventCounter timers(*qApp, QEvent::Timer);
    runEventLoopFor(2s);
    // The timer that ends runEventLoopFor passes the counter as well, so a HUD at rest gives 1 - 1
    // = 0.
    constexpr int ourOwn = 1;
    report({.name = "HUD: timers fired in 2 s while hidden",
            .value = double(timers.count - ourOwn),
            .unit = "",
            .target = 0});
}

} // namespace
} // namespace tavelin::bench
