/*
 * Drives the dictionary page as a user would, by clicks, keys, menus and file dialogs, and then
 * compares the visible texts with what the store holds. The filter behind the page is tested
 * without any window. Most tests first save the entries and then show the page through show(); a
 * missing field or button is how they see that the draft is closed. Input goes to the widget that
 * has the focus, so the tests also check that the focus lands in the right place.
 */
#include "base/Files.h"
#include "pages/SourceFilter.h"
#include "support/pages/PagesFixture.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QTest>

namespace tavelin::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

constexpr auto addField = "Add a correct name or domain term...";

// The key is the correct spelling: the replacement if there is one, otherwise the term.
QStringList spellings(const std::vector<DictionaryEntry>& entries)
{
    QStringList all;
    for (const DictionaryEntry& entry : entries)
        all.append(entry.key());
    return all;
}

TEST(SourceFilter, CombinesWithASearchOfSpellingAndNote)
{
    const std::vector<DictionaryEntry> dictionary{
        {.term = "Nico", .note = "Colleague"},
        {.term = "cube", .replacement = "Kubernetes", .source = DictionaryEntrySource::automatic},
        {.term = "nickel", .source = DictionaryEntrySource::imported},
    };
    const auto found = [&](SourceFilter filter, const QString& search) {
        return spellings(filteredEntries(dictionary, filter, search));
    };
    // The search is trimmed and ignores case; it combines with the filter, so an entry has to pass
    // both.
    EXPECT_THAT(found(SourceFilter::all, " NIC "), ElementsAre("Nico", "nickel"));
    EXPECT_THAT(found(SourceFilter::imported, "nic"), ElementsAre("nickel"));
    EXPECT_THAT(found(SourceFilter::manual, "colleague"), ElementsAre("Nico"));
    EXPECT_THAT(found(SourceFilter::automatic, "  "), ElementsAre("Kubernetes"));
    // The term that a replacement corrects is not searched, only "Kubernetes" would be found.
    EXPECT_THAT(found(SourceFilter::all, "cube"), IsEmpty());
}

struct DictionaryPage : testing::Test, PagesFixture {
    DictionaryPage() { useLanguage(L10n::AppLocale::enUS); }

    QWidget& show(const std::vector<DictionaryEntry>& entries = {})
    {
        store.saveDictionary(entries);
        return showPage(PanelPage::dictionary);
    }

    /// To whatever has the keyboard.
    static void type(QWidget& window, const QString& text, Qt::Key last)
    {
        // Lets pending events run first, since a click may move the focus only afterwards.
        settle();
        ASSERT_TRUE(window.focusWidget());
        QTest::keyClicks(window.focusWidget(), text);
        QTest::keyClick(window.focusWidget(), last);
        settle();
    }
};

TEST_F(DictionaryPage, AddsOneTermAfterAnotherFromTheEmptyState)
{
    QWidget& window = show();
    // The filter buttons are not there while the dictionary is empty.
    EXPECT_FALSE(findButton(window, "All"));
    click(window, "New term");
    // A blank term is not saved, and the field stays open with its text.
    type(window, "  ", Qt::Key_Return);
    EXPECT_THAT(store.loadDictionary(), IsEmpty());
    EXPECT_EQ(findField(window, addField)->text(), "  ");

    type(window, "Nico ", Qt::Key_Return);
    // The filter must not take the focus, because "Ada" is typed straight afterwards. Adding it
    // also has to lift the filter, which would hide both manual terms.
    click(window, "Auto learned");
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"No matching terms.", "1 total"}));
    type(window, "Ada", Qt::Key_Return);
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"Nico", "Ada", "2 total"}));
    EXPECT_THAT(spellings(store.loadDictionary()), ElementsAre("Ada", "Nico"));
}

TEST_F(DictionaryPage, EscapeAndTheToolbarButtonDiscardTheDraft)
{
    QWidget& window = show({{.term = "Nico"}});
    click(window, "New term");
    type(window, "Ada", Qt::Key_Escape);
    EXPECT_FALSE(findField(window, addField));

    click(window, "New term");
    EXPECT_EQ(findField(window, addField)->text(), "");
    // Space ends the typing without submitting or discarding, so the toolbar button finds a draft
    // to throw away.
    type(window, "Ada", Qt::Key_Space);
    click(window, "Collapse new term");
    click(window, "New term");
    EXPECT_EQ(findField(window, addField)->text(), "");
    EXPECT_THAT(spellings(store.loadDictionary()), ElementsAre("Nico"));
}

TEST_F(DictionaryPage, TakesAHandedOverTermOnceWhetherOrNotItIsShownAlready)
{
    // Set before the page exists, whereas "Second" arrives while it is shown and the focus is in
    // the search field. In both cases Return alone must add the term.
    model.dictionary.dictTermDraft.set("First");
    QWidget& window = show();
    type(window, "", Qt::Key_Return);

    findField(window, "Search terms")->setFocus();
    model.dictionary.dictTermDraft.set("Second");
    type(window, "", Qt::Key_Return);
    EXPECT_THAT(spellings(store.loadDictionary()), ElementsAre("Second", "First"));

    // Coming back to the page must not open the field again, as the handed-over term has been used
    // up.
    click(window, "Home");
    click(window, "Dictionary");
    EXPECT_FALSE(findField(window, addField));
}

TEST_F(DictionaryPage, CellsCopyAndDeleteByMenuAndDeleteByTheButtonUnderThePointer)
{
    QWidget& window = show({{.term = "Nico"}, {.term = "Ada"}});
    const auto cell = [&](const QString& term) { return findText(window, term)->parentWidget(); };
    openContextMenu(*cell("Ada"));
    pickMenuItem("Copy");
    EXPECT_EQ(desktop.clipboard.text(), "Ada");
    openContextMenu(*cell("Ada"));
    pickMenuItem("Delete");
    EXPECT_THAT(spellings(store.loadDictionary()), ElementsAre("Nico"));

    // The delete button exists only while the pointer is over a cell. Its name is Chinese even
    // with the English interface.
    EXPECT_THAT(buttonNames(window), Not(Contains("删除词条")));
    QEnterEvent enter({}, {}, {});
    // The event is sent directly, so the test does not depend on where the pointer really is.
    QCoreApplication::sendEvent(cell("Nico"), &enter);
    click(window, "删除词条");
    EXPECT_THAT(store.loadDictionary(), IsEmpty());
    EXPECT_THAT(visibleTexts(window), Contains("The dictionary is still empty."));
}

TEST_F(DictionaryPage, ImportsAndExportsThroughItsLinks)
{
    QWidget& window = show();
    click(window, "Import CSV");
    // The first line is a header and not a term. In the third, B is the correct spelling for
    // "bee", followed by its note.
    fileDialogs.choose(fileWith("term\nA\nbee,B,an insect\nC\n"));
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"A", "B", "an insect", "C", "Imported", "3 total"}));

    click(window, "Export");
    const QString path = root.filePath("exported.csv");
    fileDialogs.choose(path);
    // The export has just the spellings, newest first, so the imported order comes out reversed.
    EXPECT_EQ(readFile(path).value_or(""), "term\nC\nB\nA\n");
}

TEST_F(DictionaryPage, ARefusedFileIsReportedAndChangesNothing)
{
    storeFullData();
    const std::vector<DictionaryEntry> before = store.loadDictionary();
    // The byte E9 followed by a line break is not valid UTF-8, so the file is refused before any
    // term is read.
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"caf\xE9\n", "terms.csv is not UTF-8 text. Save it as UTF-8 and try again."},
        {"", "terms.csv 中没有找到可导入的词条。"},
        {"Nico 2\none too many\n",
         "CSV 导入会超过 2,000 条词典容量；当前还可新增 0 条，本次包含 1 条新词。请拆分文件，或联系支持协助扩容。"},
    };
    for (const auto& [bytes, message] : cases) {
        QWidget& window = showPage(PanelPage::dictionary);
        click(window, "Import CSV");
        fileDialogs.choose(fileWith(bytes));
        EXPECT_THAT(visibleTexts(window), IsSupersetOf({QString("Could Not Import Dictionary"), message}));
        // The file with one known and one new term must not be imported in part either.
        EXPECT_TRUE(store.loadDictionary() == before);
        // The failure is kept in the model, not the page, so it is cleared before the next case.
        model.dictionary.fileFailure.set(std::nullopt);
    }
}

} // namespace
} // namespace tavelin::test
