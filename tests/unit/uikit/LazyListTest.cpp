/*
 * Scrolls a lazy list of 5,000 rows in a window of 200 by 300 and checks which rows have widgets
 * and where these stand. The list reads two observed values, the numbers and the subject. A test
 * changes one of them or moves the scroll bar, then finds rows by their text and compares their
 * position in the window.
 */
#include "uikit/LazyList.h"

#include "support/uikit/Views.h"
#include "uikit/Builder.h"

#include <QScrollArea>
#include <QScrollBar>

#include <numeric>

namespace tavelin::test {
namespace {

using testing::Contains;
using testing::Lt;
using testing::Not;
using testing::SizeIs;

// The order of the members matters: the window's list reads the values above it, so they are made
// before it and destroyed after it, and the bar belongs to the window.
struct LazyListTest : testing::Test {
    Observed<std::vector<int>> numbers{[] {
        std::vector<int> all(5'000);
        std::iota(all.begin(), all.end(), 0);
        return all;
    }()};
    Observed<QString> subject;
    int built = 0;
    // The estimate is wrong on purpose.
    std::unique_ptr<ViewHost> window =
        showView(LazyList(
                     {.estimatedHeight = 20, .subject = subject}, [this] { return numbers(); }, std::identity(),
                     [this](int number) {
                         ++built;
                         // Heights are 30, 40 or 50 by the remainder, about 200,000 in all against
                         // 100,000 by the estimate.
                         return Text(QString::number(number)).height(30 + number % 3 * 10);
                     }),
                 {200, 300});
    QScrollBar& bar = *window->findChild<QScrollArea*>()->verticalScrollBar();

    int screenTopOf(const QString& text)
    {
        const QWidget* label = findText(*window, text);
        // A row without a widget counts as far above the window, so firstTextInView passes over
        // it.
        return label ? label->mapTo(window.get(), QPoint()).y() : -1'000;
    }

    QString firstTextInView()
    {
        for (const QString& text : visibleTexts(*window)) {
            if (screenTopOf(text) >= 0)
                return text;
        }
        return {};
    }
};

TEST_F(LazyListTest, HasViewsOnlyNearTheVisiblePartAndReachesItsEnd)
{
    EXPECT_LT(built, 30);
    for (int step = 0; step < 20; ++step)
        bar.setValue(bar.value() + 250);
    EXPECT_THAT(visibleTexts(*window), SizeIs(Lt(40)));
    EXPECT_THAT(visibleTexts(*window), Not(Contains("0")));

    bar.setValue(bar.maximum());
    settle();
    // 4999 leaves a remainder of 1 and is 40 high, so flush with the bottom it starts near 260.
    EXPECT_THAT(screenTopOf("4999"), testing::AllOf(testing::Gt(200), Lt(300)));
}

TEST_F(LazyListTest, KeepsWhatIsInViewInPlaceWhileRowsAboveComeGoAndAreMeasured)
{
    bar.setValue(10'000);
    const QString text = firstTextInView();
    const int top = screenTopOf(text);
    const QWidget* label = findText(*window, text);

    // At 10,000 both the insertion and the removal of 50 rows happen well above the visible part.
    numbers.update([](std::vector<int>& all) { all.insert(all.begin(), {6'000, 6'001}); });
    EXPECT_EQ(screenTopOf(text), top);
    numbers.update([](std::vector<int>& all) { all.erase(all.begin(), all.begin() + 50); });
    EXPECT_EQ(screenTopOf(text), top);
    // The same widget, not merely an equal text: the row was kept and not built again.
    EXPECT_EQ(findText(*window, text), label);

    for (int step = 0; step < 4; ++step)
        bar.setValue(bar.value() - 50);
    EXPECT_EQ(screenTopOf(text), top + 200);
}

TEST_F(LazyListTest, ShowsNewRowsAtItsTopAndReturnsThereForANewSubject)
{
    numbers.update([](std::vector<int>& all) { all.insert(all.begin(), 6'000); });
    EXPECT_EQ(firstTextInView(), "6000");

    bar.setValue(10'000);
    subject.set("other");
    EXPECT_EQ(firstTextInView(), "6000");
}

} // namespace
} // namespace tavelin::test
