/*
 * Checks the recording HUD and the insertion toast, with display times driven by a manual
 * scheduler and fades left to run in real time. Timers, hideHUD, the close button and outside
 * clicks can each take a state down, but none of them may hide the HUD while the microphone is
 * open. The named sample states feed a table that clicks each button and compares the callbacks
 * raised. Texts are in English unless a test changes the locale for a scope.
 */
#include "hud/InsertionToast.h"
#include "support/common/ManualScheduler.h"
#include "support/hud/SampleStates.h"
#include "support/model/ScopedLocale.h"
#include "support/uikit/Views.h"

#include <QScreen>

namespace tavelin::test {
namespace {

using HUD = RecordingHUD;
using testing::Contains;
using testing::ElementsAre;

class RecordingHUDTest : public testing::Test {
protected:
    bool shows(const HUDState& state) { return hud.model.state() == state && hud.window().isVisible(); }
    bool goesAway()
    {
        // The state is cleared at once and the window follows after its fade; if the state is
        // still there, nothing is waited for.
        return !hud.model.state() && waitUntil([&] { return !hud.window().isVisible(); });
    }

    // Members are built in this order, so the language and the scheduler are in place before the
    // HUD and outlive it.
    ScopedLocale english{L10n::AppLocale::enUS};
    ManualScheduler scheduler;
    HUD hud{scheduler};
    const HUD::Message notice{"notice"};
};

TEST_F(RecordingHUDTest, AStateStaysForItsDisplayTimeAndTheNextOneCallsOffThePendingHide)
{
    hud.showState(notice, 2s);
    scheduler.advance(1.9s);
    EXPECT_TRUE(shows(notice));
    scheduler.advance(0.2s);
    EXPECT_TRUE(goesAway());

    hud.showState(notice, 2s);
    // Shown without a display time, this state stays until told otherwise. Had the two-second hide
    // above survived, the hour below would bring it down.
    hud.showState(HUD::Transcribing{});
    scheduler.advance(1h);
    EXPECT_TRUE(shows(HUD::Transcribing{}));
    hud.scheduleHide(3s);
    scheduler.advance(3s);
    EXPECT_TRUE(goesAway());
    EXPECT_EQ(scheduler.pendingTimers(), 0U);
}

TEST_F(RecordingHUDTest, AStateShownDuringTheFadeIsNotTakenDownWithIt)
{
    hud.showState(notice);
    // Kept to show later that the interrupted fade left no trace of transparency.
    const QImage opaque = picture(hud.window());
    hud.hideHUD();
    hud.showState(notice);

    // A second HUD that began its fade later tells when the first one's would have ended.
    HUD witness(scheduler);
    witness.showState(notice);
    witness.hideHUD();
    ASSERT_TRUE(waitUntil([&] { return !witness.window().isVisible(); }));
    EXPECT_TRUE(shows(notice));
    EXPECT_EQ(picture(hud.window()), opaque);
}

TEST_F(RecordingHUDTest, IsNeverHiddenWhileTheMicrophoneIsOpen)
{
    hud.showState(sampleListening());
    hud.showDegradedCaption();
    const QStringList degraded = visibleTexts(hud.window());

    // Four ways to end a guidance shown over a recording: its 3.2 seconds run out, it is hidden,
    // closed, or clicked away. Each must bring back the listening state with its degraded caption.
    const Callback<> endings[] = {
        [&] { scheduler.advance(4s); },
        [&] { hud.hideHUD(); },
        [&] { click(hud.window(), "Close"); },
        [&] {
            hud.noteMouseDown({0, 0});
        },
    };
    for (const auto& end : endings) {
        hud.showState(HUD::Guidance{"title", "detail"}, 3.2s, HUD::OutsideClick::dismisses);
        end();
        EXPECT_TRUE(shows(sampleListening()));
        EXPECT_EQ(visibleTexts(hud.window()), degraded);
    }

    // Has to come before the hide, which would otherwise only lead back to listening.
    hud.recordingEnded();
    hud.hideHUD();
    EXPECT_TRUE(goesAway());
    // A new recording starts with the ordinary hint, not with the caption left by the last one.
    hud.showState(sampleListening());
    EXPECT_THAT(visibleTexts(hud.window()), Contains("Tap Right Ctrl again to insert text"));
    EXPECT_NE(visibleTexts(hud.window()), degraded);
}

TEST_F(RecordingHUDTest, AnOutsideClickDismissesOnlyAStateThatAsksForIt)
{
    hud.showState(notice);
    hud.noteMouseDown({0, 0});
    EXPECT_TRUE(shows(notice));
    hud.showState(notice, 5s, HUD::OutsideClick::dismisses);
    // Even a state that an outside click dismisses must survive a click on the HUD itself.
    hud.noteMouseDown(hud.window().geometry().center());
    EXPECT_TRUE(shows(notice));
    hud.noteMouseDown({0, 0});
    EXPECT_TRUE(goesAway());
}

TEST_F(RecordingHUDTest, EachStateOffersItsButtonsAndEachButtonRaisesItsCallback)
{
    QStringList raised;
    RecordingHUDModel& model = hud.model;
    // The pairs hold references, so that the assignments in the loop below reach the model's own
    // callbacks.
    const std::pair<Callback<>&, const char*> callbacks[] = {
        {model.onCopyResult, "copy"},
        {model.onInsertResult, "insert"},
        {model.onUndoLastInsertion, "undo"},
        {model.onOpenHistory, "history"},
        {model.onOpenAccount, "account"},
        {model.onOpenSettings, "settings"},
        {model.onRestartForUpdate, "restart"},
        {model.onRetryProcessing, "retry"},
        {model.onCancel, "cancel"},
        {model.onFinish, "finish"},
        {model.onStartDictation, "start"},
        {model.onOpenSoundSettings, "sound"},
        {model.onOpenNetworkSettings, "network"},
        {model.onClose, "close"},
    };
    for (const auto& [callback, name] : callbacks)
        callback = [&raised, name = name] { raised.append(name); };
    model.onChooseMicrophone = [&](const AudioInputDevice& device) { raised.append(device.id); };
    model.onOpenPermissionSettings = [&](OrvelPermissionKind kind) { raised.append(rawValue(kind)); };

    // Callbacks in the order of the buttons. In "update" two buttons both raise close. A sample
    // state without a row here makes at() throw, so a new one needs its entry.
    const std::map<QString, QString> expected{
        {"listening", "cancel finish"},
        {"listening-question", "cancel finish"},
        {"transcribing", ""},
        {"message", ""},
        {"message-long", ""},
        {"paste-refused", ""},
        {"paste-refused-no-shortcut", ""},
        {"no-sound-tool", ""},
        {"inserted", "undo"},
        {"inserted-learned", "undo"},
        {"inserted-terminal", ""},
        {"result", "close insert copy"},
        {"retry", "close retry insert copy"},
        {"retry-inserted", "close retry undo"},
        {"retry-inserted-terminal", "close retry"},
        {"guidance", "close"},
        {"ready", "close start"},
        {"coaching", "close"},
        {"update", "close restart close"},
        {"microphone-advice", "close usb"},
        {"permission", "close inputMonitoring"},
        {"no-microphone", "close microphone"},
        {"quota", "close account"},
        {"cancelled", "close history"},
        {"microphone-unavailable", "close sound"},
        {"no-network", "close network"},
        {"no-target", "close settings"},
    };
    const QRect screen = hud.window().screen()->availableGeometry();
    for (const auto& [name, state] : sampleStates()) {
        SCOPED_TRACE(qPrintable(name));
        hud.showState(state);
        for (const QString& button : buttonNames(hud.window()))
            click(hud.window(), button);
        // Empties the list as it is compared, so that each state starts with none raised.
        EXPECT_EQ(std::exchange(raised, {}).join(u' '), expected.at(name));
        EXPECT_TRUE(screen.contains(hud.window().geometry()));
        EXPECT_NEAR(hud.window().geometry().center().x(), screen.center().x(), 1);
        // Whatever its size, the HUD stays within ten pixels of the bottom of the available screen
        // and in the middle of it.
        EXPECT_GT(hud.window().geometry().bottom(), screen.bottom() - 10);
    }
}

TEST_F(RecordingHUDTest, ShowsTheUsersWordsUntouchedAndItsOwnInTheCurrentLanguage)
{
    // The markup has to appear letter by letter, as the user's words are not to be rendered as
    // rich text.
    hud.showState(HUD::Result{"Press <b>Fn</b>", false, {"Option"}});
    EXPECT_THAT(visibleTexts(hud.window()), testing::IsSupersetOf({"Press <b>Fn</b>", "Added to dictionary: Option"}));
    // The HUD is not shown again after this, so the state on screen has to change its own labels.
    const ScopedLocale chinese(L10n::AppLocale::zhHans);
    EXPECT_THAT(buttonNames(hud.window()), ElementsAre("关闭", "插入", "复制"));
    EXPECT_EQ(HUD::resultDetailText({}, true), "已识别并插入文字");
    EXPECT_EQ(HUD::resultDetailText({"甲", "乙"}, false), "已识别，结果显示在控制面板 · 已加入词典：甲、乙");

    hud.showState(MicrophoneRecommendation{{.id = "usb", .name = "<i>Yeti</i> & Fn"}, "Better", "Closer to you."});
    EXPECT_THAT(visibleTexts(hud.window()), Contains("<i>Yeti</i> & Fn")) << "the advice does not name the device";
}

TEST_F(RecordingHUDTest, OffersItsHintsInBothLanguages)
{
    // Hints are kept as functions because the language is chosen when they are called: the loop
    // calls each one twice, first in the fixture's English and then in Chinese.
    const std::tuple<std::function<QString()>, QString, QString> cases[] = {
        {[] { return HUD::tapAgainToInsertHint("F8"); }, "再次轻点 F8 后插入文本", "Tap F8 again to insert text"},
        {[] { return HUD::pressAgainToAnswerHint("F8"); }, "再次按 F8 结束提问并生成回答卡片",
         "Press F8 again to finish the question and generate an answer card"},
        {[] { return HUD::handsFreeTipHint("F8"); }, "如果想免按住录音，下次直接按 F8 开始，再按一次结束。",
         "For hands-free recording, press F8 next time to start, then press it again to stop."},
        {[] { return HUD::askAfterDictationHint("F8"); },
         "当前正在普通听写。先结束听写完成插入，再按 F8 开始语音提问。",
         "Regular dictation is active. Finish it to insert first, then press F8 to ask by voice."},
        {[] { return HUD::translateAfterDictationHint("F8"); },
         "当前录音会先完成普通听写；结束后选中文本，再按 F8 翻译。",
         "This recording will finish as regular dictation. Select text afterward, then press F8 to translate."},
        {[] { return HUD::resultDetailText({}, true); }, "已识别并插入文字", "Recognized and inserted text"},
        {[] { return HUD::resultDetailText({}, false); }, "已识别，结果显示在控制面板",
         "Recognized; result is shown in the control panel"},
    };
    for (const auto& [hint, chinese, english] : cases) {
        EXPECT_EQ(hint(), english);
        const ScopedLocale inChinese(L10n::AppLocale::zhHans);
        EXPECT_EQ(hint(), chinese);
    }
}

TEST_F(RecordingHUDTest, TheToastStaysASecondAfterItWasLastShown)
{
    InsertionToast toast(scheduler);
    toast.show("first", "checkmark", Qt::green);
    scheduler.advance(0.9s);
    toast.show("second", "checkmark", Qt::green);
    // 1.8 seconds after the first showing but 0.9 after the second, so only a restarted second
    // keeps the toast up. The 0.2 below brings it to 1.1.
    scheduler.advance(0.9s);
    EXPECT_THAT(visibleTexts(toast.window()), ElementsAre("second"));
    EXPECT_EQ(toast.shownText(), "second");
    scheduler.advance(0.2s);
    EXPECT_TRUE(waitUntil([&] { return !toast.window().isVisible(); }));
}

} // namespace
} // namespace tavelin::test
