/*
 * Times work on a real desktop with GoogleTest: a key release reaching its callback, reads of a
 * focused GTK field, a series of pastes, and the engine's refusal when no application is in front.
 * Each case first brings the desktop into a known state, keeps that preparation outside the clock,
 * and passes a median or a count to bench::report. The expectations around the timed work prove
 * that it took place, so a fast failure does not pass for a good figure.
 */
#include "base/Format.h"
#include "bench/support/Measuring.h"
#include "desktop/HotkeyService.h"
#include "platform/linux/X11Connection.h"
#include "support/desktop/RealDesktop.h"
#include "support/engine/EngineFixture.h"

#include <X11/extensions/XTest.h>

namespace tavelin::test {
namespace {

using DesktopBench = RealDesktop;

TEST_F(DesktopBench, KeyReleaseToCallback)
{
    HotkeyService hotkeys(scheduler, platform.keyboard, {});
    int taps = 0;
    hotkeys.onHandsFreeToggle = [&] { ++taps; };
    ASSERT_TRUE(hotkeys.startEventTap());
    // The comma sends a fresh tap at each check before it looks at the counter, so a tap that goes
    // unseen does no harm. More than one may be counted here, which is why the loop below compares
    // with the count before it and not with a fixed number.
    ASSERT_TRUE(waitUntil([&] { return tapKeys({keycode::rightControl}), taps > 0; }));

    // From a connection of our own: starting a tool would take longer than what is measured.
    const std::unique_ptr<X11Connection> user = X11Connection::open();
    // Xlib only buffers the fake event. XSync sends it off and waits until the server has handled
    // it; without that the release could sit in the buffer while the clock runs.
    const auto moveKey = [&](bool down) {
        XTestFakeKeyEvent(user->display(), keycode::rightControl, down, CurrentTime);
        XSync(user->display(), False);
    };
    std::vector<double> times(100);
    for (double& time : times) {
        moveKey(true);
        settle();
        // The count is copied while the lambda is made, before the clock starts and the key goes
        // up. The press and its settling stay outside the figure.
        time = bench::milliseconds([&, before = taps] {
            moveKey(false);
            EXPECT_TRUE(waitUntil([&] { return taps > before; }));
        });
    }
    bench::report({.name = "Key release to callback", .value = bench::median(times), .target = 5});
}

TEST_F(DesktopBench, ReadingAGtkField)
{
    const TargetProgram target(Kind::gtkEditor);
    ASSERT_TRUE(paste("some text"));
    // A read without a context is compared as a default one, so it fails the expectation and no
    // empty optional is dereferenced.
    const auto read = [this] { EXPECT_EQ(readFocus().context.value_or(FocusedTextContext{}).text, "some text"); };

    std::vector<double> searches(20);
    for (double& time : searches) {
        // A look at another process makes the reader forget where the focus was.
        resultOf<std::optional<FocusedElement>>(
            [this](auto done) { platform.accessibility.readFocusedElement(1, "", 1s, done); });
        time = bench::milliseconds(read);
    }
    bench::report({.name = "Reading a GTK field, first time", .value = bench::median(searches), .target = 60});
    // The same read without the look at another process in between, so the reader can use what it
    // remembers of the focus.
    bench::report({.name = "Reading a GTK field again", .value = bench::medianMilliseconds(20, read), .target = 60});

    // Has to come after the readings above, which need a target that answers. From here on a read
    // is right only if it comes back without a context.
    target.freeze();
    const double givingUp = bench::medianMilliseconds(5, [this] { EXPECT_FALSE(readFocus().context); });
    bench::report({.name = "Giving up on a frozen application", .value = givingUp, .target = 300});
}

TEST_F(DesktopBench, TwoHundredPastes)
{
    TargetProgram target(Kind::gtkEditor);
    // Put on the clipboard by another program. It must be there again after the pastes, and it
    // would show up as a line of its own if a paste delivered it by mistake.
    copyFromOutside("stale\n");
    QStringList lines;
    for (int number = 0; number < 200; ++number) {
        // The number makes each line unique, so a line that arrives twice can be told from two
        // different lines.
        lines << format("第 {} 句", number);
        EXPECT_TRUE(paste(lines.last() + "\n"));
    }
    target.expectContents(lines.join('\n') + "\n");
    EXPECT_EQ(readFromOutside(), "stale\n");

    const QStringList arrived = target.contents().split('\n', Qt::SkipEmptyParts);
    // Intact means that a line arrived exactly once; a lost line counts 0 and a doubled one 2.
    const auto intact = std::ranges::count_if(lines, [&](const QString& line) { return arrived.count(line) == 1; });
    // With one line lost, 199 arrive and 199 are intact: 200 - 199 = 1. With one doubled, 201
    // arrive and 199 are intact: 201 - 199 = 2. With a stale text in place of one line, 200 arrive
    // and 199 are intact: 1.
    const auto faults = std::max(lines.size(), arrived.size()) - intact;
    bench::report(
        {.name = "Lost, doubled or stale of 200 pastes", .value = static_cast<double>(faults), .unit = "pastes"});
}

/// The engine and its HUD on the real desktop; only the microphone and the stream are made up, and the stream
/// recognises at once.
struct EngineOnTheDesktop : RealDesktop {
    // The base is built before the engine and destroyed after it, so the scheduler and the
    // services handed over here outlive the engine.
    EngineOnTheDesktop() { engine.launchOn(scheduler, services, engine.screenCapture, engine.textRecognizer); }

    EngineFixture engine;
};

TEST_F(EngineOnTheDesktop, StopTapToTheRefusalWithNothingInFront)
{
    // With an application in front the text would have somewhere to go, and the wait for the
    // refusal would not end.
    ASSERT_TRUE(waitUntil([this] { return !platform.workspace.frontmostApplication(); }));
    const auto showsRefusal = [this] { return engine.hudMessage().contains("没有送达"); };
    std::vector<double> times(11);
    for (double& time : times) {
        engine.recordInRealTime();
        time = bench::milliseconds([&] {
            engine.stopInRealTime("好的");
            EXPECT_TRUE(waitUntil(showsRefusal));
        });
        // Waits for the HUD to go, so that the message found in the next run is that run's own.
        ASSERT_TRUE(waitUntil([&] { return !engine.hudState(); }));
    }
    EXPECT_FALSE(engine.latestItem().inserted);
    bench::report(
        {.name = "Stop tap to the refusal with nothing in front", .value = bench::median(times), .target = 500});
}

} // namespace
} // namespace tavelin::test
