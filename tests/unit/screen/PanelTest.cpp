/*
 * Tests where the panel for selected text is placed, what it shows and how it reacts to the user.
 * The fixture hands a model to the controller, and tests then change that model in place and read
 * the texts or geometry of the real window. The desktop is a fake, so clicks outside the window
 * are reported by hand. The last fixture reuses all this to collect pictures of the panel's
 * states.
 */
#include "screen/SelectedTextPanelController.h"
#include "screen/SelectedTextPanelView.h"
#include "support/common/ManualScheduler.h"
#include "support/desktop/FakeDesktop.h"
#include "support/model/ScopedLocale.h"
#include "support/screen/SamplePanels.h"
#include "support/uikit/Gallery.h"

#include <QScrollArea>
#include <QTest>

namespace tavelin::test {
namespace {

using Mode = SelectedTextPanelMode;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

TEST(PanelPlacement, StaysInsideTheScreenThatItIsOn)
{
    // The screen spans x from -1440 to 0 and y from 225 to 1100, and 8 units are kept free at its
    // edges. A panel of 480 by 300 therefore has its origin between -1432 and -488 across, and
    // between 233 and 792 down. Under a point it is centred 12 below: (-700 - 240, 400 + 12). If
    // that does not fit it goes above, 1000 - 300 = 700.
    const QRectF screen(-1440, 225, 1440, 875);
    const QSizeF size(480, 300);
    const std::pair<PanelAnchor, QPointF> cases[] = {
        {UnderPoint{{-700, 400}}, {-940, 412}},
        {UnderPoint{{-700, 1000}}, {-940, 700}}, // Above the point.
        {UnderPoint{{-20, 400}}, {-488, 412}},
        {UnderPoint{{-1430, 1099}}, {-1432, 792}},
        {OverRegion{{-800, 500, 200, 100}}, {-940, 400}},
        {OverRegion{{-100, 200, 100, 50}}, {-488, 233}},
        {CentredOnScreen{{-5, 230}}, {-960, 512.5}},
    };
    for (const auto& [anchor, origin] : cases)
        EXPECT_EQ(panelOrigin(anchor, size, screen), origin) << origin.x() << ", " << origin.y();

    EXPECT_EQ(refittedPanelOrigin({-940, 900, 480, 300}, screen), QPointF(-940, 792));
    // This panel is taller than the screen. The gap at the bottom is kept, 1100 - 8 - 900 = 192,
    // and the top goes past the screen's edge at 225.
    EXPECT_EQ(refittedPanelOrigin({-940, 300, 480, 900}, screen), QPointF(-940, 192));
}

class Panel : public testing::Test {
protected:
    SelectedTextPanelModel& present(PanelModel model)
    {
        controller.present(std::move(model), UnderPoint{{400, 50}});
        settle();
        return *controller.currentModel();
    }

    QWidget& window() { return *controller.window(); }
    QStringList texts() { return visibleTexts(window()); }

    void drag(QPoint from, QPoint by)
    {
        // The window itself can move or grow during the drag. The target is therefore kept in
        // desktop coordinates and converted again for each event; a fixed local point would travel
        // with the window.
        const QPoint start = window().mapToGlobal(from);
        QWindow* handle = window().windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, window().mapFromGlobal(start + by));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, window().mapFromGlobal(start + by));
        settle();
    }
    void dragGrip(QPoint by) { drag(window().rect().bottomRight() - QPoint(10, 10), by); }

    // The controller uses the two members above it, so it is declared last and destroyed first.
    ManualScheduler scheduler;
    FakeDesktop desktop{scheduler};
    SelectedTextPanelController controller{scheduler, desktop.services.platform};
};

TEST_F(Panel, ShowsProgressBeforeAnErrorBeforePointsBeforeTheText)
{
    // The markup must appear literally at the end of the test, which shows that results are
    // treated as plain text.
    SelectedTextPanelModel& model = present(resultPanel(Mode::summarize, "<b>text</b>"));
    model.actions.set({});
    model.hint.set("提示");
    model.sourceText.set("source");
    model.bulletPoints.set(QStringList{"one", "two"});
    model.errorText.set("error");
    // Everything is set at once, so the order of precedence decides what is seen. Taking away one
    // state after another then uncovers the next.
    model.isLoading.set(true);
    EXPECT_THAT(texts(), ElementsAre("标题", "· 提示", "source", "正在处理选中文本…", "ESC 关闭"));

    model.hint.set("");
    model.sourceText.set("");
    model.isLoading.set(false);
    EXPECT_THAT(texts(), ElementsAre("标题", "error", "ESC 关闭"));
    model.errorText.set("");
    EXPECT_THAT(texts(), ElementsAre("标题", "one", "two", "ESC 关闭"));
    // The points are still set, but they belong to the summary only; another mode shows the result
    // text instead.
    model.mode.set(Mode::translate);
    EXPECT_THAT(texts(), ElementsAre("标题", "<b>text</b>", "ESC 关闭"));
}

TEST_F(Panel, OnlyAnotherModeCanBeChosenAndNotWhileLoading)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    std::vector<Mode> chosen;
    const PanelModel model = resultPanel(Mode::translate, "text");
    model->onSwitchMode = [&](Mode mode) { chosen.push_back(mode); };
    present(model);

    // Translate is already the current mode, so this click must not reach the handler.
    click(window(), "Translate");
    click(window(), "Summarize");
    EXPECT_THAT(chosen, ElementsAre(Mode::summarize));
    model->isLoading.set(true);
    settle();
    EXPECT_FALSE(findButton(window(), "Ask")->isEnabled());
}

TEST_F(Panel, AFollowUpIsTrimmedAndSurvivesANewAnswerWhileItIsTyped)
{
    QStringList asked;
    SelectedTextPanelModel& model = present(resultPanel(Mode::ask, "answer"));
    model.onAskFollowUp = [&](const QString& question) { asked.append(question); };
    QLineEdit* field = findField(window(), "继续问点什么…");
    ASSERT_TRUE(field);

    // A question of blanks only is not asked, and it is not cleared from the field either.
    QTest::keyClicks(field, "  ");
    QTest::keyClick(field, Qt::Key_Return);
    // A new answer changes the view around the field. The same widget has to survive with its
    // text, or the user would lose what is half typed.
    model.resultText.set("another answer");
    controller.refitToContent();
    settle();
    EXPECT_EQ(field->text(), "  ");

    // This is added to the two blanks that are still there, so the field holds "  why " and the
    // question is trimmed at both ends.
    QTest::keyClicks(field, "why ");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_THAT(asked, ElementsAre("why"));
    EXPECT_EQ(field->text(), "");

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(Panel, ClosesFromItsOwnButtonsAndAtAClickOutside)
{
    present(resultPanel(Mode::translate, "text")).actions.set({{.label = "关闭", .handler = [&] {
                                                                    controller.close();
                                                                }}});
    click(window(), "关闭");
    EXPECT_FALSE(controller.isVisible());

    const PanelModel replaced = resultPanel(Mode::translate, "first");
    present(replaced);
    present(resultPanel(Mode::translate, "second"));
    // The close handler of a panel that has been replaced must not close its successor, which
    // shares the window.
    replaced->onClose();
    // A click within the window is ignored even when it is reported as one outside.
    desktop.outsideClicks.click(window().geometry().center());
    EXPECT_TRUE(window().isVisible());

    desktop.outsideClicks.click(window().geometry().bottomRight() + QPoint(5, 5));
    EXPECT_FALSE(window().isVisible());
    // Once the panel is closed, clicks elsewhere are no longer watched.
    EXPECT_FALSE(desktop.outsideClicks.isWatched());
}

TEST_F(Panel, FitsItsContentUntilTheUserResizesIt)
{
    SelectedTextPanelModel& model = present(resultPanel(Mode::translate, ""));
    // Centred under the point (400, 50): 400 - 240 = 160 and 50 + 12 = 62. With hardly any content
    // the height stays at its minimum of 120.
    EXPECT_EQ(window().geometry(), QRect(160, 62, 480, 120));

    drag({150, 20}, {30, 40});
    model.resultText.set(englishParagraph.repeated(40));
    controller.refitToContent();
    // The drag moved the panel by (30, 40), and fitting it again changes its size but leaves it
    // where the user put it.
    EXPECT_EQ(window().pos(), QPoint(190, 102));
    // The height stops at about 408 and does not follow the text, which takes more than 1,000 when
    // laid out whole at this width.
    EXPECT_NEAR(window().height(), 40 + 320 + 48, 2);

    model.sourceText.set(englishParagraph);
    model.mode.set(Mode::ask);
    controller.refitToContent();
    settle();
    EXPECT_EQ(window().size(), QSize(504, 480));

    // 504 - 400 and 480 - 400 fall below the minimum, so the panel stops at 240 by 120. From now
    // on the user's size holds, and fitting must not enlarge it again.
    dragGrip({-400, -400});
    controller.refitToContent();
    EXPECT_EQ(window().geometry(), QRect(190, 102, 240, 120));
    EXPECT_THAT(texts(), Not(Contains("ESC 关闭")));
    // The width would be 240 + 700 = 940 and is capped at 900; the height becomes 120 + 20 = 140.
    dragGrip({700, 20});
    EXPECT_EQ(window().size(), QSize(900, 140));

    // The size chosen by the user ends with that panel; a new one is fitted to its content again.
    present(resultPanel(Mode::translate, "")).resultText.set(englishParagraph.repeated(40));
    controller.refitToContent();
    EXPECT_GT(window().height(), 400);
}

TEST_F(Panel, AScreenshotGoesFromPictureToTranslationAndBackToItsSource)
{
    SelectedTextPanelModel& model = present(screenshotPanel(Theme::dark));
    EXPECT_THAT(texts(), testing::IsSupersetOf({"原文", "译文", "翻译中…"}));
    EXPECT_THAT(texts(), Not(Contains("Release notes")));
    // Samples one pixel near the right edge, which is dark only while the dark sample picture is
    // shown there.
    const auto showsPicture = [&] { return picture(window()).pixelColor(window().width() - 40, 60).lightness() < 60; };
    EXPECT_TRUE(showsPicture());

    finishTranslation(model);
    EXPECT_THAT(texts(), testing::IsSupersetOf({QString("发行说明"), chineseParagraph}));
    // The picture need not vanish at once, so this waits for it.
    EXPECT_TRUE(waitUntil(std::not_fn(showsPicture)));
    click(window(), "原文");
    EXPECT_THAT(texts(), Contains("Release notes"));

    click(window(), "译文");
    model.errorText.set("");
    EXPECT_THAT(texts(), Contains("翻译失败"));

    // The grip is dragged by the difference that makes the window 400 by 300. The canvas gets what
    // the rest of the panel leaves: 32 less across and 104 less down.
    const QSize change = QSize(400, 300) - window().size();
    dragGrip({change.width(), change.height()});
    EXPECT_EQ(model.displayedScreenshotCanvasSize(), QSizeF(368, 196));
}

TEST(PanelOffscreen, ALongResultIsLaidOutWholeWithoutScrolling)
{
    const PanelModel model = resultPanel(Mode::translate, englishParagraph.repeated(40));
    // The width is fixed and the height left open, so the view takes the height that its whole
    // text needs.
    const auto host = showView(SelectedTextPanelView(*model, PanelRendering::offscreen), {480, -1});
    EXPECT_GT(host->height(), 1000);
    EXPECT_FALSE(host->findChild<QScrollArea*>());
}

class Gallery : public Panel {
protected:
    void add(const QString& name, const PanelModel& model)
    {
        model->onSwitchMode = [](Mode) {};
        present(model);
        addToGallery(window(), "result-panel-" + name);
    }
};

TEST_F(Gallery, ResultPanel)
{
    inBothLanguages([&] {
        // Built inside the callback, so that each language starts with a fresh model and not with
        // the states set at the end of the previous run.
        PanelModel model = resultPanel(Mode::translate, chineseParagraph, "翻译 → 简体中文");
        model->sourceText.set(englishParagraph.repeated(2));
        add("translation", model);
        model->errorText.set("网络连接失败，请稍后重试");
        model->actions.set({{.label = "重试"}, {.label = "关闭"}});
        add("failure", model);
        // The error from the picture before is still set, but progress takes precedence over it.
        model->isLoading.set(true);
        model->actions.set({{.label = "替换选中", .disabled = true}, {.label = "复制", .disabled = true}});
        add("loading", model);

        model = resultPanel(Mode::summarize, "", "总结");
        model->hint.set("要点提炼");
        model->bulletPoints.set(QStringList{"2024年收入增长", englishParagraph, chineseParagraph});
        add("summary", model);
        add("answer", resultPanel(Mode::ask, englishParagraph.repeated(12), "随便问"));

        model = screenshotPanel(Theme::dark);
        add("screenshot-loading", model);
        finishTranslation(*model);
        add("screenshot", model);
        model->screenshotCanvasSize.set({194, 121});
        finishTranslation(*model);
        add("screenshot-narrow", model);
    });
}

} // namespace
} // namespace tavelin::test
