/*
 * Works the engine's selected-text and screenshot actions on a live X11 desktop, with real screen
 * capture and real text recognition but a fake language model. A test starts an action on the
 * controller, drives the panel or the overlay with xdotool, then takes the pending model call,
 * checks its request and answers it by hand. A GTK editor is open in each test, because what is
 * being proved is which window holds the keyboard at each step. Since the desktop answers in its
 * own time, steps are separated by waits on something visible.
 */
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11ScreenCapture.h"
#include "support/desktop/RealDesktop.h"
#include "support/engine/ResultPanelFixture.h"
#include "support/platform_linux/Pointer.h"
#include "support/screen/Overlay.h"
#include "support/screen/SamplePage.h"
#include "support/uikit/Views.h"

#include <QLabel>

namespace tavelin::test {
namespace {

/// The engine on the real desktop, screen and recogniser, worked with the real pointer and keyboard.
class ScreenTools : public RealDesktop {
protected:
    ScreenTools() { engine.launchOn(scheduler, services, capture, recognizer); }

    QWidget& panelWindow() { return *engine.controller->selectedTextPanel().window(); }

    // The move and whatever follows it go into one xdotool command, so a click or button press
    // happens where the pointer has just arrived. An empty list only moves the pointer.
    static void pointAt(QPoint point, const QStringList& then)
    {
        runTool("xdotool", QStringList{"mousemove", QString::number(point.x()), QString::number(point.y())} + then);
    }

    // The wait uses EXPECT because ASSERT cannot be used in a function that returns a value. On a
    // timeout the message tells how many calls had been made by then.
    FakeLLMClient::Call& nextCall()
    {
        EXPECT_TRUE(waitUntil([&] { return engine.llm.pending() != nullptr; }))
            << "after call " << engine.llm.calls.size();
        return engine.llmCall();
    }

    // Members are destroyed in reverse order, so the engine goes first and the capture and
    // recogniser it was launched on outlast it.
    X11ScreenCapture capture;
    TesseractTextRecognizer recognizer;
    ResultPanelFixture engine;
};

TEST_F(ScreenTools, ThePanelTakesTheKeyboardOnlyForAFollowUpAndGivesItBackBeforePasting)
{
    TargetProgram editor(Kind::gtkEditor);
    const QString editorTitle = activeWindowTitle();
    ASSERT_TRUE(paste("old text"));
    editor.expectContents("old text");
    tapKeys({keycode::leftControl, keycode::a});
    // The action must not start before the editor reports its selection, or there would be no "old
    // text" to send.
    readFocusUntil([](const FocusedTextContext& context) { return context.selectedText == "old text"; });

    engine.controller->startSelectedTextAction(SelectedTextAction::translate);
    nextCall().answer("translation");
    // The button leads to a second call about the same selection, yet the panel must not become
    // the active window for it.
    clickWithPointer(findButton(panelWindow(), "随便问"));
    EXPECT_EQ(nextCall().request.selectedText, "old text");
    nextCall().answer("answer");
    EXPECT_FALSE(panelWindow().isActiveWindow());
    EXPECT_TRUE(activeWindowTitle().contains(editorTitle));

    QLineEdit* field = findField(panelWindow(), "继续问点什么…");
    clickWithPointer(field);
    // xdotool types into whichever window has the focus, so keys sent too early would land in the
    // editor.
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
    runTool("xdotool", {"key", "w", "h", "y", "Return"});
    EXPECT_EQ(nextCall().request.selectedTextInstruction, "why");
    nextCall().answer("new text");

    // Ctrl+A had selected the whole text, so a paste that reaches the editor leaves nothing but
    // the last answer.
    clickWithPointer(findButton(panelWindow(), "替换选中"));
    editor.expectContents("new text");
}

TEST_F(ScreenTools, AClickIntoAnotherApplicationClosesThePanel)
{
    const TargetProgram editor(Kind::gtkEditor);
    engine.controller->selectedTextPanel().present(
        std::make_shared<SelectedTextPanelModel>(SelectedTextPanelMode::ask, "title", std::nullopt, true),
        UnderPoint{{300, 700}});
    // The click is repeated at each poll, so one that comes before the panel is ready for it does
    // no harm.
    EXPECT_TRUE(waitUntil([&] {
        pointAt({720, 450}, {"click", "1"});
        return !engine.isPanelVisible();
    }));
}

TEST_F(ScreenTools, ADraggedRegionIsRecognisedWithoutTheHUDWhileTheUsersApplicationStaysActive)
{
    // The engine gives the desktop a moment to repaint; here that moment lasts as long as a busy machine needs.
    engine.launchOn(engine.scheduler, services, capture, recognizer);
    const TargetProgram editor(Kind::gtkEditor);
    const QString editorTitle = activeWindowTitle();
    const QImage picture = samplePage(Theme::dark, 1);
    // Bypassing the window manager keeps the page free of a frame, at the exact place asked for,
    // and leaves the editor active.
    QLabel page(nullptr, Qt::X11BypassWindowManagerHint);
    page.setPixmap(QPixmap::fromImage(picture));
    page.setGeometry({{440, 595}, picture.size()});
    page.show();
    // Crops a fresh capture to the page. It equals the picture only while nothing lies over the
    // page.
    const auto shownPage = [&] { return capture.captureScreens().at(0).image.copy(page.geometry()); };
    const auto isOverlayReady = [] { return QWidget::keyboardGrabber() && !overlayWindows().isEmpty(); };
    ASSERT_TRUE(waitUntil([&] { return shownPage() == picture; }));

    engine.controller->startScreenshotTranslate();
    ASSERT_TRUE(waitUntil(isOverlayReady));
    // The first round is cancelled, which must leave the page uncovered before the second one
    // begins.
    tapKeys({keycode::escape});
    ASSERT_TRUE(waitUntil([&] { return shownPage() == picture && overlayWindows().isEmpty(); }));

    engine.controller->hud().showState(RecordingHUD::Message{"This message lies over the page"});
    ASSERT_TRUE(waitUntil([&] { return shownPage() != picture; }));
    engine.controller->startScreenshotTranslate();
    // The message must have left the real screen before the 0.1 s are let pass and the overlay
    // appears, otherwise it could end up in the recognised picture.
    ASSERT_TRUE(waitUntil([&] { return shownPage() == picture; }));
    engine.scheduler.advance(0.1s);
    ASSERT_TRUE(waitUntil(isOverlayReady));
    pointAt(page.pos(), {"mousedown", "1"});
    pointAt(page.pos() + QPoint(picture.width(), picture.height()), {});
    // Checked while the button is still down, so it covers the drag itself and not only its end.
    EXPECT_EQ(activeWindowTitle(), editorTitle);
    runTool("xdotool", {"mouseup", "1"});

    const std::vector<LLMTranslationBlock> blocks = nextCall().request.blocks.value();
    ASSERT_EQ(blocks.size(), 5U);
    EXPECT_EQ(blocks[0].text, "Release notes");
    EXPECT_LE(characterErrorRate(chineseParagraph, blocks[2].text), 0.05);
    // One translation for each block in the same order, so the first one belongs to "Release
    // notes".
    nextCall().finish(LLMResponse{.blockTranslations = QStringList{"发行说明", "一", "二", "取消", "保存"}});
    EXPECT_THAT(visibleTexts(panelWindow()), testing::Contains("发行说明"));
    EXPECT_EQ(activeWindowTitle(), editorTitle);
}

} // namespace
} // namespace tavelin::test
