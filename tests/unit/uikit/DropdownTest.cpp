/*
 * Tests the dropdown panel: where it hangs, how it is steered by keys and how it closes, and then
 * the select button and the context menu that open it. At most one panel is open at a time and is
 * reached through a static accessor, so showing another replaces it. Picked actions and dismissals
 * write to one shared list, whose order is what the closing tests check.
 */
#include "support/uikit/Views.h"
#include "uikit/Builder.h"
#include "uikit/OrvelDropdown.h"
#include "uikit/SelectButtons.h"

#include <QScreen>
#include <QTest>

namespace tavelin::test {
namespace {

using testing::ElementsAre;

class Dropdown : public testing::Test {
protected:
    // The anchor stands well away from the left edge because a card wider than its anchor grows to
    // the left.
    Dropdown() { anchor->move(400, 100); }

    Callback<> note(const QString& event)
    {
        return [this, event] { events.append(event); };
    }

    std::vector<OrvelMenuItem> items()
    {
        // The middle entry has neither title nor action and stands between the two that can be
        // picked.
        return {{.title = "a", .action = note("a")}, {}, {.title = "b", .action = note("b")}};
    }

    // The panel is 16 pixels larger than the visible card on each side, so positions are compared
    // without that margin.
    static QRect card() { return OrvelDropdown::panel()->geometry().adjusted(16, 16, -16, -16); }

    static void press(Qt::Key key)
    {
        // A panel has to be open here, since the pointer is used without a check.
        QWidget* panel = OrvelDropdown::panel();
        QTest::keyClick(panel->focusWidget() ? panel->focusWidget() : panel, key);
        settle();
    }

    // Declared before the anchor and so destroyed after it: a dismissal reported while the anchor
    // goes away still finds the list.
    QStringList events;
    std::unique_ptr<ViewHost> anchor = showView({}, {120, 30});
};

TEST_F(Dropdown, HangsFromTheRightEdgeOfItsAnchor)
{
    // 180 is the least width, and a wider anchor widens the card. For the anchor at 400 with a
    // width of 120, both right edges are at 519 and the card begins at 340.
    for (const auto& [anchorWidth, cardWidth] : {std::pair{120, 180}, {300, 300}}) {
        anchor->resize(anchorWidth, 30);
        ASSERT_TRUE(OrvelDropdown::show(items(), *anchor));
        EXPECT_EQ(card().topRight(), anchor->geometry().bottomRight() + QPoint(0, 7));
        EXPECT_EQ(card().width(), cardWidth);
        EXPECT_EQ(findButton(*OrvelDropdown::panel(), "a")->width(), cardWidth - 10);
    }
}

TEST_F(Dropdown, EveryRowOfALongListCanBeReached)
{
    const QRect screen = anchor->screen()->availableGeometry();
    std::vector<OrvelMenuItem> many(80, items().front());
    many.push_back(items().back());
    // Once with room below the anchor and once close to the bottom of the screen. Either way the
    // card must stay on the screen and leave the anchor uncovered.
    for (const int top : {100, screen.bottom() - 50}) {
        anchor->move(0, top);
        OrvelDropdown::show(many, *anchor);
        EXPECT_TRUE(screen.contains(card()));
        EXPECT_FALSE(card().intersects(anchor->geometry()));
        // Up in a fresh menu goes to the last row, which must also be scrolled into view.
        press(Qt::Key_Up);
        const QWidget* last = findButton(*OrvelDropdown::panel(), "b");
        EXPECT_TRUE(card().contains(last->mapToGlobal(last->rect().center())));
    }
}

TEST_F(Dropdown, ClosesAndTellsItsOpenerBeforeThePickedActionRuns)
{
    OrvelDropdown::show(items(), *anchor, note("dismissed"));
    pickMenuItem("b");
    EXPECT_FALSE(OrvelDropdown::panel());

    OrvelDropdown::show(items(), *anchor);
    // The keys go to a, to b and back to a, which Return then picks. No dismissal was passed this
    // time, so only "a" is added.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return})
        press(key);
    EXPECT_THAT(events, ElementsAre("dismissed", "b", "a"));
}

TEST_F(Dropdown, EachWayOfClosingTellsTheOpenerOnce)
{
    const auto clickAt = [](QPoint point) { QTest::mouseClick(OrvelDropdown::panel(), Qt::LeftButton, {}, point); };
    OrvelDropdown::show(items(), *anchor, note("replaced"));
    // Opening a second menu dismisses the first, which is told before any key is pressed.
    OrvelDropdown::show(items(), *anchor, note("escape"));
    press(Qt::Key_Escape);
    OrvelDropdown::show(items(), *anchor, note("outside"));
    clickAt({3, 3});
    ASSERT_TRUE(OrvelDropdown::panel()) << "the margin counts as inside";
    // One pixel left of the panel is already outside, whereas 3, 3 above was still in the margin.
    clickAt({-1, 3});
    OrvelDropdown::show(items(), *anchor, note("emptied"));
    // An empty list opens nothing and returns false. It still closes the menu that was open, and
    // its own callback is not called.
    EXPECT_FALSE(OrvelDropdown::show({}, *anchor, note("never")));
    OrvelDropdown::show(items(), *anchor, note("opener gone"));
    anchor.reset();
    settle();

    EXPECT_FALSE(OrvelDropdown::panel());
    EXPECT_THAT(events, ElementsAre("replaced", "escape", "outside", "emptied", "opener gone"));
}

TEST_F(Dropdown, ASelectButtonAsksForItsItemsEachTimeAndCapsItsLabel)
{
    const QString label = QString("long ").repeated(30);
    std::vector<OrvelMenuItem> offered;
    const auto window =
        showView(OrvelSelectButton({.currentLabel = label, .maxWidth = 100, .buildItems = [&] { return offered; }}));
    // Of the long label only 100 pixels count, and the remaining 41 are the button's fixed parts.
    EXPECT_EQ(window->width(), 100 + 17 + 8 + 16);

    // Nothing is on offer yet, so no panel opens. The next click finds the new items because the
    // button asks again instead of keeping its first answer.
    click(*window, label);
    EXPECT_FALSE(OrvelDropdown::panel());
    offered = items();
    click(*window, label);
    pickMenuItem("a");
    EXPECT_THAT(events, ElementsAre("a"));
}

TEST_F(Dropdown, ServesAsAContextMenu)
{
    const auto window = showView(Row{Button(Text("inner"), nullptr)}.contextMenu([this] { return items(); }));
    // The click lands on the inner button, yet the menu belongs to the row around it.
    openContextMenu(*findButton(*window, "inner"));
    pickMenuItem("b");
    EXPECT_THAT(events, ElementsAre("b"));
}

} // namespace
} // namespace tavelin::test
