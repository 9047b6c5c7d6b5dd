/*
 * Puts single controls into real windows and drives them with mouse and key events, then checks
 * sizes, focus, accessibility, pixels and the values written back. State lives in observed values
 * owned by the test, and the controls read and write it through bindings, so a test can act from
 * either side. After input the tests let the window settle, or poll where a change may take time
 * to show. Expected text widths are measured at run time, so they do not depend on the installed
 * fonts.
 */
#include "support/model/ScopedLocale.h"
#include "support/uikit/Views.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"
#include "uikit/ScrollView.h"
#include "uikit/SidebarItems.h"
#include "uikit/TavelinMark.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

// Keys go to the focused widget, or to the window while nothing has focus, which lets the first
// Tab of a test work. Focus is looked up anew on each call because the key before may have moved
// it.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key, modifiers);
    settle();
}

TEST(Controls, HaveTheirSizes)
{
    // Both labels are measured in the font their control uses. The table then adds only the fixed
    // padding, such as 32 for a pill.
    const double title = TextBlock("Save", {.font = DesignTokens::button}).size().width();
    const double label = TextBlock("Ctrl", {.font = keycapFont(KeycapSize::md)}).size().width();
    const struct {
        const char* name;
        View view;
        QSize expected;
    } cases[] = {
        {"pill", PillButton({.title = "Save"}), {int(title) + 32, 32}},
        {"full-width pill", PillButton({.title = "Save", .fullWidth = true}), {300, 32}},
        {"ink", InkButton({.title = "Save"}), {int(title) + 32, 32}},
        {"outline", OutlineButton({.title = "Save"}), {int(title) + 28, 28}},
        {"chip", StatusChip("a", ChipTone::good), {52, 26}},
        {"keycap of one character", Keycap("e\u0301", KeycapSize::lg), {56, 56}},
        {"keycap of a word", Keycap("Ctrl", KeycapSize::md), {int(label) + 18, 28}},
        {"dot", StatusDot(StatusTone::rec, 8), {8, 8}},
        {"toggle", MinimalToggle(ViewState(false)), {34, 20}},
        {"field", OrvelTextField("", ViewState(QString(500, u'x'))), {300, 32}},
        {"icon button", SidebarIconButton("house", "Home", false, nullptr), {30, 30}},
    };
    // The width on offer is 300 with a free height. The full-width pill and the field take the
    // whole of it, the field without growing for its 500 characters, and the rest keep their own
    // size.
    for (const auto& [name, view, expected] : cases)
        EXPECT_EQ(ViewHost(view).fittingSize({300, natural}), expected) << name;
}

TEST(Controls, WorkByMouseAndKeyboardUnderTheirNamesUnlessDisabled)
{
    // Actions add their name here, so one list shows both which of them ran and in what order.
    QStringList done;
    const auto note = [&](const char* what) { return [&done, what] { done.append(what); }; };
    Observed<bool> disabled{true};
    // The conditional link stands first in the column but is created only once disabled turns
    // false. That is what sets the order on screen apart from the order of creation.
    const auto window = showView(
        Column{
            If([&] { return !disabled(); }, [&] { return QuietLink({.text = "late", .action = note("late")}); }),
            InkButton({.title = "R&D", .isDisabled = disabled, .action = note("ink")}),
            PillButton({.title = "pill", .action = note("pill")}).disabled(disabled),
            SidebarIconButton("house", "<b>icon</b>", false, note("icon")),
        },
        {200, 200});

    for (const char* name : {"R&D", "pill", "<b>icon</b>"})
        click(*window, name);
    // Only the icon button was enabled, so the clicks on the other two leave no trace. The
    // exchange also empties the list for the keyboard part.
    EXPECT_THAT(std::exchange(done, {}), ElementsAre("icon"));
    QAbstractButton* icon = findButton(*window, "<b>icon</b>");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(icon)->role(), QAccessible::Button);
    // Qt shows a tooltip that looks like markup as rich text, so the name has to be escaped.
    // Reading the tooltip back as HTML must give the literal tags again.
    QTextDocument tooltip;
    tooltip.setHtml(icon->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), "<b>icon</b>");

    disabled.set(false);
    // Focus starts on the last control, so the first Tab wraps round to the top, where the late
    // link now stands. Space and Return both have to trigger a button.
    icon->setFocus();
    settle();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}) {
        press(*window, Qt::Key_Tab);
        press(*window, key);
    }
    EXPECT_THAT(done, ElementsAre("late", "ink", "pill")) << "Tab follows the picture, not the order of creation";
}

TEST(Controls, AToggleShowsAndSpeaksItsOwnersValue)
{
    const ScopedLocale english(L10n::AppLocale::enUS);
    // The setter below may refuse a change by writing the old value back, which shows whether the
    // toggle follows its owner or merely its own clicks.
    Observed<bool> value;
    bool accepts = true;
    const auto window =
        showView(MinimalToggle({value, [&](bool on) { value.set(accepts ? on : value()); }}).accessibleName("Sync"));
    const QImage off = picture(*window);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(findButton(*window, "Sync"));

    click(*window, "Sync");
    EXPECT_TRUE(value());
    // From here on a click asks for off but the owner keeps on, so the checks that follow must
    // still find the toggle on.
    accepts = false;
    click(*window, "Sync");
    EXPECT_EQ(spoken->role(), QAccessible::CheckBox);
    EXPECT_TRUE(spoken->state().checked);
    EXPECT_EQ(spoken->text(QAccessible::Description), "On");
    // The point lies near the left end of the 34 by 20 toggle, at half its height, and turns to
    // ink once it is on. It is polled because the picture may lag behind the value.
    EXPECT_TRUE(waitUntil([&] { return picture(*window).pixelColor(6, 10) == DesignTokens::ink; }));

    // The owner changes the value without any click, and the toggle must return to exactly the
    // picture it began with.
    value.set(false);
    EXPECT_TRUE(waitUntil([&] { return picture(*window) == off; }));
    EXPECT_FALSE(spoken->state().checked);
}

TEST(Controls, AFieldWritesEachEditFollowsItsOwnerAndSubmits)
{
    Observed<QString> text;
    QStringList submitted;
    // Clears the owner's value, not the field. The field being empty at the end therefore proves
    // that it follows its owner.
    const auto submit = [&] {
        submitted.append(text());
        text.set({});
    };
    const auto window = showView(OrvelSecureField("Password", text).onSubmit(submit).focused(), {200, -1});
    QLineEdit* field = findField(*window, "Password");
    ASSERT_EQ(window->focusWidget(), field);

    QTest::keyClicks(field, "hunter2");
    // What is displayed must be masked, while the owner still receives the plain text, as the
    // submitted value shows.
    EXPECT_FALSE(field->displayText().contains("hunter"));
    press(*window, Qt::Key_Return);
    EXPECT_THAT(submitted, ElementsAre("hunter2"));
    EXPECT_EQ(field->text(), "");
}

TEST(Controls, AnEditorWrapsItsLinesBeforeTheBarOnceItShowsAndMovesNothingElse)
{
    // Wide glyphs that may break anywhere fill every line to its very end, where the bar lies.
    const QString overflowing(300, u'字');
    const auto window = showView(TextEditor({}, ViewState(overflowing)).height(88), {300, -1});
    auto* const editor = window->findChild<QPlainTextEdit*>();
    auto* const bar = window->findChild<QWidget*>(overlayScrollBarName);
    ASSERT_TRUE(editor && bar);
    // A failed ASSERT returns from this lambda only, so the test itself goes on to its next step.
    const auto expectClearOfTheBar = [&] {
        settle();
        ASSERT_TRUE(bar->isVisible());
        // The viewport may give way on its right side only. If its top left corner moved, the text
        // would jump whenever the bar appears.
        EXPECT_EQ(editor->viewport()->geometry().topLeft(), editor->rect().topLeft());
        EXPECT_EQ(bar->geometry().right(), editor->rect().right());
        int lines = 0;
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
            for (int index = 0; index < block.layout()->lineCount(); ++index, ++lines) {
                // The natural width is the part of the line that the glyphs really fill. Adding
                // the viewport's offset makes it comparable with the bar's position.
                const QTextLine line = block.layout()->lineAt(index);
                EXPECT_LE(editor->viewport()->x() + line.x() + line.naturalTextWidth(), bar->x()) << "line " << lines;
            }
        }
        // Without a few wrapped lines the loop above would prove nothing.
        EXPECT_GT(lines, 5);
    };
    // Once with the text there before the editor is laid out, and once with text that comes later.
    expectClearOfTheBar();

    // One short line needs no bar, and the text must get the whole width back.
    editor->setPlainText("短");
    settle();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(editor->viewport()->geometry(), editor->rect());

    editor->setPlainText(overflowing);
    expectClearOfTheBar();
}

TEST(Controls, SelectableTextCopiesTheSelection)
{
    const auto window = showView(Text("first second\nthird").selectable());
    QWidget* text = findText(*window, "first second\nthird");
    // The first line is the longer one, so a point ten pixels from the right edge falls on its
    // second word, and a double click selects just that word.
    QTest::mouseDClick(text, Qt::LeftButton, {}, {text->width() - 10, 8});
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "second");

    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "first second\nthird");
}

TEST(Controls, ADragBeginsOnlyAfterItsMinimumDistance)
{
    QStringList events;
    const auto window = showView(Rectangle(Qt::red).onDrag({
                                     .minimumDistance = 2,
                                     .onBegin = [&] { events.append("begin"); },
                                     .onChange = [&](QPoint moved) { events.append(QString::number(moved.x())); },
                                     .onEnd = [&] { events.append("end"); },
                                 }),
                                 {100, 100});
    // One pixel stays below the minimum of 2, so the first drag reports nothing, not even an end.
    // The second moves from 10 to 17 and reports 7, the distance from the press rather than the
    // position.
    for (const int distance : {1, 7}) {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, {10, 10});
        QTest::mouseMove(window->windowHandle(), {10 + distance, 10});
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, {10 + distance, 10});
    }
    EXPECT_THAT(events, ElementsAre("begin", "7", "end"));
}

TEST(Controls, ABannerNeedsLabelAndActionForItsLinkAndHoldsItsProgressInRange)
{
    EXPECT_THAT(buttonNames(*showView(OrvelBanner({.actionLabel = "Open"}))), ElementsAre());
    EXPECT_THAT(buttonNames(*showView(OrvelBanner({.action = [] {}}))), ElementsAre());
    EXPECT_THAT(buttonNames(*showView(OrvelBanner({.actionLabel = "Open", .action = [] {}}))), ElementsAre("Open"));

    // On a banner 200 wide, 0.5 fills 100 pixels, -0.2 none and 1.7 all 200. NaN needs a case of
    // its own because it compares false with both bounds and would slip through a plain clamp.
    for (const auto& [progress, filled] :
         {std::pair{-0.2, 0}, {0.5, 100}, {1.7, 200}, {std::numeric_limits<double>::quiet_NaN(), 0}}) {
        const QImage banner = picture(*showView(OrvelBanner({.progress = progress}), {200, -1}));
        // The progress runs along the lowest row of the banner, so counting the ink pixels there
        // gives its length.
        const auto isInk = [&](int x) { return banner.pixelColor(x, banner.height() - 1) == DesignTokens::ink; };
        EXPECT_EQ(std::ranges::count_if(std::views::iota(0, 200), isInk), filled) << progress;
    }
}

TEST(Controls, AConfirmationIsModalAndActsOnlyWhenConfirmed)
{
    Observed<bool> presented;
    int cleared = 0;
    // The button sits in the top left corner of the page, so its own centre is also its place in
    // the window, which the childAt check below relies on.
    const View page = InkButton({.title = "ask", .action = [&] { presented.set(true); }}).fill(Align::topLeading);
    const auto window = showView(
        page.confirmation(presented, {"Sure?", "All of it.", "Clear", "Cancel", [&] { ++cleared; }}), {500, 400});
    QAbstractButton* ask = findButton(*window, "ask");

    click(*window, "ask");
    EXPECT_NE(window->childAt(ask->rect().center()), ask);
    // The third Tab comes back to "Clear", so focus stays inside the question and never reaches
    // the page behind it.
    for (const char* name : {"Clear", "Cancel", "Clear"}) {
        press(*window, Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget()->accessibleName(), name);
    }
    press(*window, Qt::Key_Escape);
    EXPECT_FALSE(presented());

    // Cancelling once and confirming once must clear exactly once. As the count is taken only
    // here, it also shows that Escape cleared nothing.
    for (const char* name : {"ask", "Cancel", "ask", "Clear"})
        click(*window, name);
    EXPECT_EQ(cleared, 1);
    EXPECT_THAT(visibleTexts(*window), ElementsAre("ask"));
}

TEST(TavelinMark, KeepsItsHolesAndItsPlace)
{
    const QPainterPath glyph = TavelinMark::glyph({10, 10, 400, 200});
    // The glyph keeps its proportions inside the 400 by 200 rectangle instead of stretching to
    // fill it.
    EXPECT_EQ(glyph.boundingRect(), QRectF(24, 48, 176, 102));
    // Both points lie within the bounds, only 14 apart. The first falls into a hole, which would
    // be filled in if the path's parts or fill rule changed.
    EXPECT_FALSE(glyph.contains(QPointF(108, 110)));
    EXPECT_TRUE(glyph.contains(QPointF(94, 110)));

    // A height of 15 at a scale of 4 gives 60 pixels, and the pixels below are counted at that
    // scale.
    const QImage icon = TavelinMark::menuBarImage(15, Qt::black, 4);
    EXPECT_EQ(icon.size(), QSize(91, 60));
    // Row 53 is fully opaque and row 54 fully clear, so the lower edge falls exactly between two
    // pixels without a blurred row.
    EXPECT_EQ(qAlpha(icon.pixel(44, 53)), 255);
    EXPECT_EQ(qAlpha(icon.pixel(44, 54)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(43, 36)), 0) << "the middle bar";
}

} // namespace
} // namespace tavelin::test
