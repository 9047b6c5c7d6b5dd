/*
 * Drives a screenshot translation from the controller call through the region overlay, text
 * recognition and the LLM request to the panel, the HUD and the history. Fakes replace the screen,
 * the recogniser, the LLM client and the clock, so a test moves time and answers requests by hand.
 * The order matters: opensOverlay starts a capture, selectRegion drags out the rectangle and
 * waits, and only then is there a request to answer or fail. A refused start shows as opensOverlay
 * returning false.
 */
#include "support/engine/ResultPanelFixture.h"
#include "support/screen/Overlay.h"
#include "support/uikit/Views.h"

#include <QTest>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Screenshot : testing::Test, ResultPanelFixture {
    Screenshot()
    {
        // Two blocks, so answerBatch has to give two translations, and a run without batching
        // sends two requests.
        textRecognizer.result = {
            {TextObservation{"标题", {10, 10, 60, 16}}, TextObservation{"正文", {10, 60, 60, 16}}}};
    }
    // The bases are destroyed after this body, so settling here still finds the fixture whole.
    ~Screenshot() override { settle(); }

    bool opensOverlay()
    {
        controller->startScreenshotTranslate();
        // The overlay is not up when the call above returns; it comes after a short delay.
        scheduler.advance(0.1s);
        return !overlayWindows().isEmpty();
    }

    /// Up to the panel, or to the end when there will be none.
    void selectRegion()
    {
        ASSERT_TRUE(opensOverlay());
        QWidget* view = overlayWindows().front();
        QTest::mousePress(view, Qt::LeftButton, {}, {200, 200});
        QTest::mouseMove(view, {600, 300});
        // Dragging from (200, 200) to (600, 300) selects 400 by 100, the image size that the first
        // test expects.
        QTest::mouseRelease(view, Qt::LeftButton, {}, {600, 300});
        // A failed capture or recognition never shows a panel, so the end of the flight must stop
        // the wait too.
        ASSERT_TRUE(waitUntil([&] { return isPanelVisible() || !controller->isScreenshotTranslateInFlight(); }));
    }

    void answerBatch() { llmCall().finish(LLMResponse{.blockTranslations = QStringList{"Title", "Body"}}); }

    void failEveryRequest()
    {
        while (FakeLLMClient::Call* call = llm.pending())
            call->fail(OrvelServiceError::Network{"offline"});
    }
};

TEST_F(Screenshot, IsShownAtOnceThenTranslatedAndRecorded)
{
    controller->hud().showState(RecordingHUD::Message{"in the way"});
    controller->startScreenshotTranslate();
    EXPECT_FALSE(controller->hud().window().isVisible());
    // This starts the translation again before the overlay is up, yet the statuses below report
    // one capture only.
    selectRegion();
    EXPECT_TRUE(panel().isLoading());
    EXPECT_EQ(panel().hint(), "→ 英文");
    EXPECT_EQ(panel().screenshotImage().size(), QSize(400, 100));
    EXPECT_EQ(panel().screenshotCanvasSize(), QSizeF(352, 88));
    EXPECT_THAT(enabledActions(), ElementsAre("复制原文"));
    EXPECT_EQ(llmCall().request.action, LLMAction::translateText);
    EXPECT_EQ(llmCall().request.selectedText, std::nullopt);

    answerBatch();
    EXPECT_FALSE(controller->isScreenshotTranslateInFlight());
    EXPECT_THAT(statuses, ElementsAre("正在截取并识别…", "正在翻译截图…", "截图翻译完成"));
    EXPECT_EQ(panel().screenshotSegments().at(1).text, "Body");
    EXPECT_EQ(state().processedText, "Title\nBody");
    EXPECT_EQ(latestItem().rawText, "标题\n正文");
    EXPECT_EQ(latestItem().processingSource, DictationProcessingSource::cloud);
    EXPECT_EQ(latestItem().debugMetadata->selectedTextReadMethod, "screenshot_ocr_blocks");

    // Nothing is in flight any more, but a new start is still refused until the result has been
    // copied.
    EXPECT_FALSE(opensOverlay());
    press("复制译文");
    std::optional<QString> copied;
    desktop.clipboard.readText([&](const ClipboardText& content) { copied = content.text; });
    settle();
    EXPECT_EQ(copied, "Title\nBody");
    EXPECT_TRUE(opensOverlay());
}

TEST_F(Screenshot, TakesTheToastOffTheScreenBeforeItCapturesIt)
{
    const auto toastsShown = [] {
        QWidgetList windows = QApplication::topLevelWidgets();
        windows.removeIf(
            [](QWidget* window) { return !window->isVisible() || !visibleTexts(*window).contains("已复制"); });
        return windows.size();
    };
    selectRegion();
    answerBatch();
    press("复制译文");
    ASSERT_EQ(toastsShown(), 1);

    controller->startScreenshotTranslate();
    // The toast goes within the call and the overlay comes later, so for a while neither is on the
    // screen.
    EXPECT_EQ(toastsShown(), 0);
    EXPECT_THAT(overlayWindows(), IsEmpty());
    scheduler.advance(0.1s);
    EXPECT_EQ(overlayWindows().size(), 1);
    EXPECT_EQ(toastsShown(), 0);
}

TEST_F(Screenshot, IsRefusedWhileRecordingOrWithoutAccess)
{
    beginRecording();
    EXPECT_FALSE(opensOverlay());
    EXPECT_EQ(status(), "正在听写，暂不可截屏翻译");
    controller->cancelDictation();

    desktop.permissions.missing = {SystemPermission::screenRecording};
    EXPECT_FALSE(opensOverlay());
    EXPECT_EQ(status(), "缺少屏幕录制权限");
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::screenRecording));
}

TEST_F(Screenshot, EveryEarlyEndLeavesRoomForTheNext)
{
    ASSERT_TRUE(opensOverlay());
    QTest::keyPress(overlayWindows().front(), Qt::Key_Escape);
    EXPECT_EQ(status(), "已取消截屏翻译");

    textRecognizer.result = std::unexpected("no language data");
    selectRegion();
    EXPECT_EQ(hudMessage(), "未识别到文字");

    screenCapture.screens.front().image = {};
    selectRegion();
    EXPECT_EQ(hudMessage(), "截图失败，请重试");
    EXPECT_TRUE(opensOverlay());
}

TEST_F(Screenshot, AFailureGoesToItsOwnPanelOrElseToTheHUD)
{
    // Without batching each block is a request of its own, and here both come back empty.
    defaults.setBoolean("screenshot.batchTranslate.disabled", true);
    selectRegion();
    EXPECT_EQ(llm.calls.size(), 2U);
    llmCall().answer("");
    llmCall().answer("");
    EXPECT_EQ(panel().errorText(), "截图翻译失败，请重试");
    EXPECT_EQ(hudState(), std::nullopt);
    press("关闭");

    selectRegion();
    // Closing the panel does not end its requests: they still block a new start, and their failure
    // goes to the HUD.
    panel().onClose();
    EXPECT_FALSE(opensOverlay());
    failEveryRequest();
    EXPECT_EQ(hudMessage(), state().lastError);
    EXPECT_THAT(store.loadHistory(), IsEmpty());
}

TEST_F(Screenshot, AnExhaustedQuotaIsToldInThePanelAndTheHUD)
{
    selectRegion();
    llmCall().fail(OrvelServerError::QuotaExceeded{.plan = "free", .action = "asr", .resetAt = scheduler.now()});
    EXPECT_TRUE(hudMessage().startsWith("本月AI 改写额度已用尽 · 2025"));
    EXPECT_EQ(panel().errorText(), hudMessage());
    EXPECT_THAT(store.loadHistory(), IsEmpty());
}

TEST_F(Screenshot, ALateOutcomeLeavesANewerPanelAlone)
{
    selectRegion();
    actOn("text");
    // llmCall gives the oldest open request, here the screenshot's, while the panel already
    // belongs to the selected text.
    llmCall().fail(OrvelServerError::QuotaExceeded{.plan = "anonymous"});
    EXPECT_TRUE(panel().isLoading());
    llmCall().answer("translation");
    panel().onClose();

    selectRegion();
    actOn("text");
    answerBatch();
    EXPECT_TRUE(panel().isLoading());
    EXPECT_EQ(latestItem().processedText, "Title\nBody");
}

} // namespace
} // namespace tavelin::test
