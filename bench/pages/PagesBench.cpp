// Each figure runs from the user's action until the window has been painted.
#include "base/Format.h"
#include "bench/support/Measuring.h"
#include "model/DictionaryCSV.h"
#include "support/pages/PagesFixture.h"

#include <QTest>

#include <algorithm>

namespace tavelin::bench {
namespace {

constexpr int runs = 9;

// Adds a filled store and a signed-in account to the page fixture, so that the cases work on long
// lists.
struct PagesBench : testing::Test, test::PagesFixture {
    PagesBench()
    {
        // The cases find fields, buttons and proofs by their English texts, so the language has to
        // be fixed before a page is shown.
        useLanguage(L10n::AppLocale::enUS);
        storeFullData();
        signInAs(AccountPlan::free); // So that every change is queued for the backend, too.
    }

    QWidget& open(PanelPage page)
    {
        QWidget& window = showPage(page);
        // A window that is not exposed is not painted, and the figures would leave the painting
        // out.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }

    static double untilPainted(const std::function<void()>& action)
    {
        return milliseconds([&] {
            action();
            // Belongs inside the clock: an action mostly just asks for a repaint, and the painting
            // happens while the events are worked off.
            test::settle();
        });
    }
};

TEST_F(PagesBench, SwitchingPages)
{
    // Begins on a page that is not measured itself.
    QWidget& window = open(PanelPage::account);
    for (const auto& [page, proof] : {std::pair(PanelPage::home, "Total dictation"),
                                      {PanelPage::history, "Mail"},
                                      {PanelPage::dictionary, "Nico 2"}}) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            // Selecting the page that is already shown would change nothing. So history is entered
            // from the dictionary, and the other pages from history. This step and its painting
            // stay outside the clock.
            model.selectPage(page == PanelPage::history ? PanelPage::dictionary : PanelPage::history);
            test::settle();
            times.push_back(untilPainted([&] { model.selectPage(page); }));
            ASSERT_TRUE(test::findText(window, proof));
        }
        report({.name = format("Switch to the full {} page", rawValue(page)), .value = median(times), .target = 50});
    }
}

TEST_F(PagesBench, TypingASearch)
{
    struct Search {
        PanelPage page;
        QString field;
        QString text;
    };
    for (const auto& [page, fieldName, text] :
         {Search{PanelPage::history, "Search", "record 19"}, {PanelPage::dictionary, "Search terms", "nico 12"}}) {
        QWidget& window = open(page);
        // Looked up once for all runs, so the field has to survive the filtering of the list below
        // it.
        QLineEdit* field = test::findField(window, fieldName);
        // One list of times for each position in the text: "nico 12" gives 7 lists with one time
        // per run.
        std::vector<std::vector<double>> timesOfKey(std::size_t(text.size()));
        for (int run = 0; run < runs; ++run) {
            // Starts each run with an empty field, so that a position always meets the same text
            // before it: the third key of "record 19" always follows "re".
            test::typeInto(window, fieldName, {});
            for (std::size_t index = 0; const QChar key : text)
                timesOfKey[index++].push_back(untilPainted([&] { QTest::keyClicks(field, key); }));
            // At least one visible text must contain what was typed, whatever its case. An empty
            // list would be quick to paint and prove nothing.
            ASSERT_FALSE(test::visibleTexts(window).filter(text, Qt::CaseInsensitive).isEmpty());
        }
        double slowest = 0;
        // Takes the median for each key first, so the figure is the key that is slow as a rule and
        // not a single slow stroke.
        for (const auto& times : timesOfKey)
            slowest = std::max(slowest, median(times));
        report({.name = format("Slowest keystroke of a {} search", rawValue(page)), .value = slowest, .target = 16});
    }
}

TEST_F(PagesBench, ImportingTwoThousandTerms)
{
    // Written before the loop empties the store, as the fixture's own dictionary supplies the
    // terms to import.
    const QString path = fileWith(makeDictionaryCSV(store.loadDictionary()).toUtf8());
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        ASSERT_TRUE(store.saveDictionary({}));
        QWidget& window = open(PanelPage::dictionary);
        test::click(window, "Import CSV");
        // The click before it only brings up the file dialog. The clock starts with the choice of
        // the file and covers the import and the new list on the page.
        times.push_back(untilPainted([&] { fileDialogs.choose(path); }));
        ASSERT_TRUE(test::findText(window, "2000 total"));
    }
    report({.name = "Import 2,000 terms through the page", .value = median(times), .target = 300});
}

} // namespace
} // namespace tavelin::bench
