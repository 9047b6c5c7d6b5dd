// The pages under the real pointer and keyboard.
#include "support/pages/PagesFixture.h"
#include "support/platform_linux/Pointer.h"
#include "uikit/OrvelDropdown.h"

namespace tavelin::test {
namespace {

// xdotool counts from the corner of the screen, so the widget's centre is mapped there first. For
// a null widget the failure is recorded and the pointer stays where it was.
void pointAt(const QWidget* widget)
{
    ASSERT_TRUE(widget);
    const QPoint center = widget->mapToGlobal(widget->rect().center());
    runTool("xdotool", {"mousemove", QString::number(center.x()), QString::number(center.y())});
}

struct RealPages : testing::Test, PagesFixture {
    // Language and data are set before the page is built. The wait matters because typed keys go
    // to the active window.
    QWidget& open(PanelPage page)
    {
        useLanguage(L10n::AppLocale::enUS);
        storeFullData();
        QWidget& window = showPage(page);
        EXPECT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
        return window;
    }
};

TEST_F(RealPages, ATermIsTypedInAndThenDeletedByTheButtonUnderThePointer)
{
    QWidget& window = open(PanelPage::dictionary);
    clickWithPointer(findButton(window, "New term"));
    ASSERT_TRUE(waitUntil([&] { return findField(window, "Add a correct name or domain term..."); }));
    runTool("xdotool", {"key", "A", "d", "a", "Return"});
    // The stored data holds 2,000 terms, so the new one makes 2001, and deleting it must lead back
    // to 2,000.
    ASSERT_TRUE(waitUntil([&] { return findText(window, "2001 total"); }));

    pointAt(findText(window, "Ada"));
    // The button is looked for only once the pointer rests on the term, and may take a moment to
    // appear.
    ASSERT_TRUE(waitUntil([&] { return findButton(window, "删除词条"); }));
    screenshot(window, "pages-dictionary-adding");
    clickWithPointer(findButton(window, "删除词条"));
    EXPECT_TRUE(waitUntil([&] { return !findText(window, "Ada"); }));
    EXPECT_EQ(store.loadDictionary().size(), 2'000U);
}

TEST_F(RealPages, TheDeleteButtonStaysUnderThePointerWhileTheWheelTurns)
{
    QWidget& window = open(PanelPage::dictionary);
    pointAt(findText(window, "Nico 12"));
    ASSERT_TRUE(waitUntil([&] { return findButton(window, "删除词条"); }));
    // Button 5 is one notch of the wheel downwards. The list moves while the pointer stays still.
    runTool("xdotool", {"click", "--repeat", "2", "5"});

    // Looks for the button beside the given term only. A term that is no longer found counts as
    // not having it.
    const auto hasTheButton = [&](const QString& term) {
        const QWidget* text = findText(window, term);
        return text && findButton(*text->parentWidget(), "删除词条");
    };
    // Both halves are needed: the button has left the old row, and it has not simply vanished but
    // is found in the window again.
    EXPECT_TRUE(waitUntil([&] { return !hasTheButton("Nico 12") && findButton(window, "删除词条"); }));
}

TEST_F(RealPages, ARecordIsCopiedFromItsMenuAndScrolledAwayByTheWheel)
{
    const QString record = "好的，我马上处理。 (record 2)";
    QWidget& window = open(PanelPage::history);
    pointAt(findText(window, record));
    // Button 3 is the right one, which opens the record's menu.
    runTool("xdotool", {"click", "3"});
    ASSERT_TRUE(waitUntil([] { return OrvelDropdown::panel(); }));
    clickWithPointer(findButton(*OrvelDropdown::panel(), "Copy"));
    EXPECT_TRUE(waitUntil([&] { return desktop.clipboard.text() == record; }));

    // Thirty notches, one millisecond apart, carry the record so far away that its text is no
    // longer found in the window.
    runTool("xdotool", {"click", "--repeat", "30", "--delay", "1", "5"});
    EXPECT_TRUE(waitUntil([&] { return !findText(window, record); }));
    screenshot(window, "pages-history-scrolled");
}

} // namespace
} // namespace tavelin::test
