/*
 * Checks how dictation records are searched, grouped by date and shown. The HistoryListing tests
 * call the listing functions directly with fixed dates and a chosen locale. The HistoryPage tests
 * save two records, open the page in a window, act through its search field, buttons and context
 * menu, and then compare the visible texts with the store and the clipboard. The time shown as
 * today comes from the fixture's scheduler, not from the dates in the records.
 */
#include "base/Format.h"
#include "pages/HistoryListing.h"
#include "support/pages/PagesFixture.h"

namespace tavelin::test {
namespace {

using L10n::AppLocale;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::SizeIs;

// Builds the time in the local zone, because grouping goes by the local calendar day. The expected
// labels therefore hold in whatever zone the tests run. The year is fixed at 2025, on which the
// expected weekdays depend.
Date localTime(int month, int day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(2025, month, day), QTime(hour, minute)));
}

// Gives each date a record of its own, passes the records through an empty search and writes each
// group as label, subtitle and item count. A date in the wrong group thus shows up as a wrong
// count.
QStringList groupsOf(const std::vector<Date>& dates, Date now)
{
    std::vector<DictationHistoryItem> history;
    for (const Date date : dates)
        history.push_back({.createdAt = date});
    const SearchableHistory searchable(history);
    QStringList groups;
    for (const DateGroup& group : dateGroups(searchable.filteredHistory({}), now))
        groups.append(format("{}|{}|{}", group.label, group.sub, group.items.size()));
    return groups;
}

TEST(HistoryListing, GroupsByCalendarDayAndThenByAWeekToTheMinute)
{
    // Now is noon on Sunday, June 15, so the week reaches back to June 8 at 12:00. That minute
    // still falls in Last Week, while 11:59 falls in Earlier together with April 1. The third item
    // of Last Week is June 16, a date in the future, which is neither today nor yesterday.
    const Date now = localTime(6, 15, 12);
    const std::vector dates{localTime(6, 15, 0),      localTime(6, 14, 23, 59), localTime(6, 14, 0),
                            localTime(6, 13, 23, 59), localTime(6, 8, 12),      localTime(6, 8, 11, 59),
                            localTime(4, 1, 9),       localTime(6, 16, 0)};
    const ScopedLocale english(AppLocale::enUS);
    EXPECT_THAT(groupsOf(dates, now),
                ElementsAre("Today|Sunday · Jun 15|1", "Yesterday|Saturday · Jun 14|2", "Last Week|Jun 13|3",
                            "Earlier|Jun 2025|2"));
    // Rows of yesterday show the bare time, since the group heading already names the day; rows
    // outside today and yesterday, even future ones, get the weekday in front.
    EXPECT_EQ(rowTimeText(localTime(6, 14, 0, 5), now), "00:05");
    EXPECT_EQ(rowTimeText(localTime(6, 13, 23, 59), now), "Fri 23:59");
    EXPECT_EQ(rowTimeText(localTime(6, 16, 0), now), "Mon 00:00");

    // The Chinese locale takes over while the English one is still in scope. The counts must stay
    // the same, as only the wording depends on the language.
    const ScopedLocale chinese(AppLocale::zhHans);
    EXPECT_THAT(groupsOf(dates, now),
                ElementsAre("今天|星期日 · 6 月 15 日|1", "昨天|星期六 · 6 月 14 日|2", "上周|6 月 13 日|3",
                            "更早|2025 年 6 月|2"));
    EXPECT_EQ(rowTimeText(localTime(6, 13, 23, 59), now), "周五 23:59");
}

TEST(HistoryListing, SearchIgnoresCaseAndOuterSpaceButNotAccents)
{
    const std::vector<DictationHistoryItem> history{
        {.rawText = "um hello", .processedText = "Hello.", .targetAppName = "Mail"},
        {.rawText = "CAFÉ", .targetAppName = "Notes"},
    };
    // The blank search matches both records. "mAIL" matches an app name, "um" occurs only in a raw
    // text and "o." only in a processed text, so these three fields are all searched. "café" finds
    // "CAFÉ", but "cafe" finds nothing.
    const std::vector<std::pair<QString, std::size_t>> cases{{" \n", 2}, {" mAIL ", 1}, {"um", 1},
                                                             {"o.", 1},  {"café", 1},   {"cafe", 0}};
    for (const auto& [search, count] : cases)
        EXPECT_THAT(SearchableHistory(history).filteredHistory(search), SizeIs(count)) << qPrintable(search);
}

// The first record has a processed text, which the page shows in place of the raw one; the second
// has none and appears with its raw text. Both must be in the store before a test opens the page.
struct HistoryPage : testing::Test, PagesFixture {
    HistoryPage()
    {
        useLanguage(AppLocale::enUS);
        store.saveHistory({
            {.rawText = "um hello",
             .processedText = "Hello.",
             .targetAppName = "Mail",
             .createdAt = localTime(6, 15, 9, 5)},
            {.rawText = "raw only", .targetAppName = "Notes", .createdAt = localTime(5, 1, 18)},
        });
    }

    // Opens the menu on the parent of the text, which stands for the row. A failed ASSERT_TRUE
    // leaves only this helper, not the calling test, so the expectations after the call still run.
    void chooseFromMenu(QWidget& window, const QString& rowText, const QString& item)
    {
        QWidget* row = findText(window, rowText);
        ASSERT_TRUE(row);
        openContextMenu(*row->parentWidget());
        pickMenuItem(item);
    }
};

TEST_F(HistoryPage, SearchNarrowsTheListButNeitherTheCountsNorTheExport)
{
    QWidget& window = showPage(PanelPage::history);
    typeInto(window, "Search", "um");
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"Hello.", "2 total", "Latest 2 local records · never uploaded"}));
    EXPECT_THAT(visibleTexts(window), Not(Contains("raw only")));
    // The search still hides "raw only" at this point, yet the export holds both records, newest
    // first.
    click(window, "Export");
    EXPECT_EQ(desktop.clipboard.text(), "[2025-06-15 09:05] [Mail] Hello.\n[2025-05-01 18:00] [Notes] raw only");

    typeInto(window, "Search", "nothing");
    EXPECT_THAT(visibleTexts(window), Contains("No matching records."));

    // Leaving the page and coming back drops the search, so the record it had hidden is visible
    // again.
    click(window, "Home");
    click(window, "History");
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"Hello.", "raw only"}));
}

TEST_F(HistoryPage, ContextMenuCopiesAndDeletesOneRecord)
{
    QWidget& window = showPage(PanelPage::history);
    chooseFromMenu(window, "raw only", "Copy");
    EXPECT_EQ(desktop.clipboard.text(), "raw only");

    chooseFromMenu(window, "Hello.", "Delete");
    EXPECT_THAT(visibleTexts(window), Not(Contains("Hello.")));
    EXPECT_THAT(store.loadHistory(), ElementsAre(testing::Field(&DictationHistoryItem::rawText, "raw only")));
}

TEST_F(HistoryPage, ClearsOnlyAfterConfirmationAndThenNamesTheShortcut)
{
    QWidget& window = showPage(PanelPage::history);
    // With this search no row is visible, so clearing is shown to act on the stored records and
    // not on the filtered list. The message afterwards is the one for an empty history, not the
    // one for a search without matches.
    typeInto(window, "Search", "nothing");
    click(window, "Clear...");
    click(window, "Cancel");
    EXPECT_THAT(store.loadHistory(), SizeIs(2));

    click(window, "Clear...");
    click(window, "Clear");
    EXPECT_THAT(store.loadHistory(), IsEmpty());
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"No records yet.", "0 total"}));
    EXPECT_THAT(visibleTexts(window).join(u'|').toStdString(), HasSubstr("tap Right Ctrl and say something."));
}

TEST_F(HistoryPage, AWindowReopenedTheNextDayNoLongerSaysToday)
{
    QWidget& window = showPage(PanelPage::history);
    EXPECT_THAT(visibleTexts(window), Contains("Today"));
    window.close();
    // The clock moves while the window is closed, so the new grouping has to come from showing it
    // again. The first record dates from June 15, and a day later it must count as yesterday's.
    scheduler.advance(24h);
    window.show();
    EXPECT_THAT(visibleTexts(window), testing::AllOf(Contains("Yesterday"), Not(Contains("Today"))));
}

TEST_F(HistoryPage, DoesNotPromiseToUploadNothingWhileSyncApplies)
{
    QWidget& window = showPage(PanelPage::history);
    // Signing in is enough to remove the promise, because sync applies unless the preference is
    // turned off. Turning it off below brings the promise back although the account stays signed
    // in.
    signInAs(AccountPlan::free);
    EXPECT_THAT(visibleTexts(window), Contains("Latest 2 local records"));

    model.settings.updatePreferences([](UserPreferences& preferences) { preferences.syncEnabled = false; });
    EXPECT_THAT(visibleTexts(window), Contains("Latest 2 local records · never uploaded"));
}

} // namespace
} // namespace tavelin::test
