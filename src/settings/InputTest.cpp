/*
 * Runs a short microphone test and draws its level meter. MicrophoneSettings holds the bars, the
 * testing flag and the result; Countdown starts and stops the test and counts the seconds shown on
 * the button. The view's functions share one Countdown, and the view stops it when it disappears.
 */
#include "settings/InputTest.h"

#include "base/Format.h"
#include "base/Scheduler.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

#include <algorithm>

namespace tavelin {
namespace {

using namespace DesignTokens;

// The count comes from the type of the bars, so the meter and its colours follow if that type
// changes its length.
constexpr std::size_t barCount = std::tuple_size_v<MicrophoneBars>;

/// Gives the microphone test its time limit.
class Countdown {
public:
    Countdown(MicrophoneSettings& microphone, Scheduler& scheduler)
        : m_microphone(microphone)
        , m_scheduler(scheduler)
    {
    }

    int secondsLeft() const { return m_secondsLeft(); }

    void toggleInputTest()
    {
        // The microphone's own flag decides, not the counter, so a test that has ended in another
        // way can be started again.
        if (m_microphone.settingsMicrophoneTesting())
            stopInputTest();
        else
            startInputTest();
    }

    void stopInputTest()
    {
        // The pending tick goes first, or it would go on counting after the stop. Calling this
        // with no test running is expected: the view does so whenever it disappears.
        m_nextTick.cancel();
        m_secondsLeft.set(0);
        m_microphone.stopMicrophoneTest(true);
    }

private:
    static constexpr int testSeconds = 5;

    void startInputTest()
    {
        m_microphone.startMicrophoneTest();
        // A start can fail, and then no countdown may begin; the status line shows the error if
        // there is one.
        if (m_microphone.settingsMicrophoneTesting())
            countFrom(testSeconds);
    }

    void countFrom(int seconds)
    {
        if (seconds == 0)
            return stopInputTest();
        m_secondsLeft.set(seconds);
        // Each tick schedules the next: 5 shows at once, then 4, 3, 2 and 1 a second apart, and
        // the call with 0 ends the test after five seconds.
        m_nextTick = m_scheduler.after(1s, [this, seconds] { countFrom(seconds - 1); });
    }

    MicrophoneSettings& m_microphone;
    Scheduler& m_scheduler;
    Observed<int> m_secondsLeft;
    Cancellable m_nextTick;
};

View levelMeter(const MicrophoneSettings& microphone)
{
    const auto paint = [&microphone](QPainter& painter, QRectF area) {
        constexpr double spacing = 3;
        // There is one gap fewer than there are bars, so a spacing is added before dividing. Four
        // bars in a width of 157 get a pitch of 40 and are 37 wide, and the last ends at 120 + 37
        // = 157.
        const double pitch = (area.width() + spacing) / barCount;
        for (std::size_t position = 0; position < barCount; ++position) {
            // A silent bar still gets a height of 2, so that the meter never looks empty.
            const double height = std::max(microphone.settingsMicrophoneBars().at(position), 2.0);
            const QRectF bar(area.left() + pitch * double(position), area.bottom() - height, pitch - spacing, height);
            fillRounded(painter, bar, 1.5, levelBarColor(height, position, microphone.settingsMicrophoneTesting()));
        }
    };
    return Canvas(paint).height(38).padding(2, 0);
}

View levelLegend()
{
    const auto mark = [](const QString& word) { return Text(word, mono, textTertiary).tracking(0.6); };
    return Row{
        mark(L10n::text("静音", "Silent")),   Spacer(), mark(L10n::text("正常", "Normal")), Spacer(),
        mark(L10n::text("过载", "Clipping")),
    };
}

View controls(const MicrophoneSettings& microphone, const std::shared_ptr<Countdown>& countdown)
{
    const auto title = [&microphone, countdown] {
        return microphone.settingsMicrophoneTesting()
            ? format(L10n::text("停止测试 ({}s)", "Stop Test ({}s)"), countdown->secondsLeft())
            : L10n::text("测试录音 5 秒", "Test Recording for 5 Seconds");
    };
    const auto hint = [&microphone] {
        return microphone.settingsMicrophoneTesting()
            ? L10n::text("对设备讲一句话，观察电平是否起伏。", "Say a sentence and watch whether the level moves.")
            : L10n::text("确认麦克风是否正常工作。", "Confirm the microphone is working.");
    };
    return Row{
        12,
        OutlineButton({.title = title, .action = [countdown] { countdown->toggleInputTest(); }}),
        Text(hint, footnote, textTertiary),
        Spacer(),
    };
}

View inputTestStatus(const MicrophoneSettings& microphone)
{
    // An error takes precedence over a passed test. With neither, the empty view shows nothing.
    if (const std::optional<QString>& error = microphone.settingsMicrophoneError())
        return Text(*error, footnote, danger);
    if (microphone.settingsMicrophoneTestPassed())
        return Row{6, PermissionCheckMark(), Text(L10n::text("测试通过", "Test passed"), footnote, textTertiary)};
    return {};
}

} // namespace

QColor levelBarColor(double height, std::size_t position, bool isTesting)
{
    // This comes to 28.9, and a bar must be higher than that to warn.
    constexpr double clippingHeight = 0.85 * 34;
    constexpr double loudEnd = 0.78;
    if (isTesting)
        return height > clippingHeight ? warning : ink;
    // The first bar is 0 and the last 1. With eleven bars, position 7 gives 0.7 and stays faint,
    // while 8 gives 0.8 and is marked. The cast keeps the division from being cut to whole
    // numbers.
    return double(position) / (barCount - 1) > loudEnd ? withOpacity(warning, 0.55) : withOpacity(ink, 0.35);
}

View InputTest(ControlPanelViewModel& model)
{
    MicrophoneSettings& microphone = model.microphone;
    // Shared, because the title, the button and the disappearance handler use it after this
    // function has returned.
    const auto countdown = std::make_shared<Countdown>(microphone, model.services.scheduler);
    const Column card{
        12,
        Align::leading,
        levelMeter(microphone),
        levelLegend(),
        controls(microphone, countdown),
        Dynamic([&microphone] { return inputTestStatus(microphone); }),
    };
    return card.padding(0, 14).onDisappear([countdown] { countdown->stopInputTest(); });
}

} // namespace tavelin
