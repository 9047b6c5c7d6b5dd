// What holds for every page, with as much data as the store keeps.
#include "base/Format.h"
#include "support/pages/PagesFixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace tavelin::test {
namespace {

using L10n::AppLocale;

// Checks layout and stability on whole pages, using the same fixture as the tests of single pages.
struct FullPages : testing::Test, PagesFixture {
    /// Leaves a picture of each to look at, too.
    void expectEveryPageWithinTheWindow(const QString& data)
    {
        for (const PanelPage page : {PanelPage::home, PanelPage::history, PanelPage::dictionary, PanelPage::settings}) {
            for (const QSize size : {QSize(880, 600), QSize(980, 680)}) {
                QWidget& window = showPage(page, size);
                const QString name =
                    format("pages-{}-{}-{}-{}", rawValue(page), data, rawValue(L10n::current()), size.width());
                screenshot(window, name, 1);
                for (const QLabel* label : window.findChildren<QLabel*>()) {
                    const QRect area(label->mapTo(&window, QPoint()), label->size());
                    // A label inside the scroll area may lie below the window's edge, since it can
                    // be scrolled to. It must still fit sideways.
                    const bool scrolls =
                        window.findChild<QScrollArea*>() && window.findChild<QScrollArea*>()->isAncestorOf(label);
                    // QRect::right() and bottom() give the last pixel inside, so for a width of
                    // 880 the largest value that fits is 879.
                    const bool fits = area.right() < size.width() && (scrolls || area.bottom() < size.height());
                    EXPECT_TRUE(fits || !label->isVisible()) << qPrintable(name + ": " + label->text());
                }
            }
        }
    }
};

TEST_F(FullPages, FitTheWindowInBothLanguagesEmptyAndFull)
{
    // The empty pages come first because the data stored below stays for the rest of the test.
    for (const AppLocale locale : allCases<AppLocale>()) {
        useLanguage(locale);
        expectEveryPageWithinTheWindow("empty");
    }
    storeFullData();
    signInAs(AccountPlan::pro);
    // Gives the usage display long figures to fit in, together with a reset date.
    quota.status.set(QuotaStatus{.resetAt = scheduler.now(), .asr = {9'000, 36'000}, .ai = QuotaBucket{1.4e6, 2e6}});
    for (const AppLocale locale : allCases<AppLocale>()) {
        useLanguage(locale);
        expectEveryPageWithinTheWindow("full");
    }
}

TEST_F(FullPages, ADictationThatEndsDisturbsNeitherTextNorFocusNorScroll)
{
    useLanguage(AppLocale::enUS);
    storeFullData();
    for (const auto& [page, fieldName] :
         {std::pair(PanelPage::history, "Search"), {PanelPage::dictionary, "Search terms"}}) {
        QWidget& window = showPage(page);
        typeInto(window, fieldName, "nico");
        QLineEdit* field = findField(window, fieldName);
        // Puts the cursor in the middle of the word, where a field that is rebuilt or refilled
        // would not leave it.
        field->setCursorPosition(2);
        const auto* list = window.findChild<QScrollArea*>();
        // Away from the top, so that rows added above the view would push the visible ones down if
        // the scroll position were not adjusted.
        list->verticalScrollBar()->setValue(900);
        settle();
        const QList<QLabel*> labels = list->findChildren<QLabel*>();
        EXPECT_LT(labels.size(), 200) << "rows far from the view were built";
        // The pointer becomes null if the label is deleted, which later shows whether the visible
        // row was rebuilt.
        const QPointer<QLabel> watched =
            *std::ranges::find_if(labels, [](QLabel* label) { return !label->visibleRegion().isEmpty(); });
        const int top = watched->mapTo(&window, QPoint()).y();

        // Both words match the search, so the list does gain rows. The page's name keeps the
        // second round from adding the same terms again.
        for (const char* learned : {"Nicolas", "Nicole"})
            store.addDictionaryEntry(format("{} {}", learned, rawValue(page)), {}, {},
                                     DictionaryEntrySource::automatic);
        finishDictation("A word for Nico");

        EXPECT_EQ(window.focusWidget(), field);
        EXPECT_EQ(field->text(), "nico");
        EXPECT_EQ(field->cursorPosition(), 2);
        // Has to stop the test here, as the next line uses the label.
        ASSERT_TRUE(watched);
        EXPECT_EQ(watched->mapTo(&window, QPoint()).y(), top);
        // The new rows must be there above the view; otherwise a list that ignored the change
        // altogether would pass too.
        list->verticalScrollBar()->setValue(0);
        EXPECT_TRUE(findText(window, page == PanelPage::history ? "A word for Nico" : "Nicole dictionary"));
    }
}

} // namespace
} // namespace tavelin::test
