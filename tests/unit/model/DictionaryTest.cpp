/*
 * Checks how dictionary entries are read from CSV, written back, learned from edits and
 * dictations, and kept in the store. The CSV and diff tests run plain functions over tables of
 * input and expected terms. The DictionaryTest cases go through the store, then compare its answer
 * with what loadDictionary() returns, with the raw stored JSON or with the count of writes. Entry
 * order matters throughout: the newest entry is expected at the front.
 */
#include "base/Format.h"
#include "base/Json.h"
#include "model/DictionaryCSV.h"
#include "model/EditDiffLearner.h"
#include "support/model/StoreFixture.h"

namespace tavelin::test {
namespace {

// Keeps the order of the entries, so a comparison with its result checks order as well as content.
QStringList termsOf(const auto& entries)
{
    QStringList terms;
    for (const auto& entry : entries)
        terms.append(entry.term);
    return terms;
}

// The range starts at first and holds count rows: (1985, 16) gives term1985 to term2000. Each row
// ends in a newline, so a caller can append one more row directly.
QString numberedTerms(int first, int count)
{
    QString csv;
    for (int number = first; number < first + count; ++number)
        csv += format("term{}\n", number);
    return csv;
}

TEST(DictionaryCSVTest, ReadsRowsLeniently)
{
    // CR LF, a lone CR and LF each end a row. A header is recognised even after a blank line and
    // with uneven case or spacing. With two filled columns the second becomes the term, so
    // "heard,meant" gives "meant". A quote that is never closed runs to the end of the input,
    // keeping its comma but folding the line break and tab into one space.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"a\r\nb\rc\n\n , \nd", {"a", "b", "c", "d"}},
        {"\n Correct   Term ,x\nterm", {"term"}},
        {"词条\nheard,meant\nalone,", {"meant", "alone"}},
        {"a\"b\"c\n\"x,y\"\n\"say \"\"hi\"\"\"\n\"\"", {"abc", "x,y", "say \"hi\""}},
        {"\"never\n\tclosed,ok", {"never closed,ok"}},
        {"", {}},
    };
    for (const auto& [csv, terms] : cases)
        EXPECT_EQ(termsOf(parseDictionaryCSV(csv).entries), terms) << csv;
}

TEST(DictionaryCSVTest, CountsTheRowsItLeavesOut)
{
    // Each repeat is one visible character but four UTF-16 units, so this term has 80 characters
    // in 320 units. It is accepted while the same text plus "x" is too long, which fixes the limit
    // at exactly this length.
    const QString longest = QString("👍🏽").repeated(80);
    const DictionaryCSVImportResult expected{.entries = {{.term = "Qt", .note = "a note"}, {.term = longest}},
                                             .skippedBlank = 1,
                                             .skippedDuplicate = 2,
                                             .skippedTooLong = 1};
    // QT and qt are the two duplicates, since case is ignored. The row with just a note counts as
    // blank. The fourth column of the first row is dropped, and the last row counts although no
    // newline ends it.
    EXPECT_EQ(parseDictionaryCSV(format("Qt,, a  note ,extra\nQT\nqt\n,,note\n{}\n{}x", longest, longest)), expected);
}

TEST(DictionaryCSVTest, WritesOneColumnThatReadsBack)
{
    // A replacement is written in place of its term, so "x" does not come back. Its outer spaces
    // are trimmed and its quotes doubled.
    const QString csv = makeDictionaryCSV({{.term = "a,b"}, {.term = "x", .replacement = " \"q\" "}, {.term = "name"}});
    EXPECT_EQ(csv, "term\n\"a,b\"\n\"\"\"q\"\"\"\nname\n");
    EXPECT_EQ(termsOf(parseDictionaryCSV(csv).entries), (QStringList{"a,b", "\"q\"", "name"}));
}

TEST(EditDiffLearnerTest, FindsShortCorrections)
{
    struct Case {
        QString inserted, edited;
        QStringList pairs;
    };
    // With " cat" the inserted text is 496 + 4 = 500 characters and is still compared; a second
    // space makes it 501 and nothing is learned. The edited text may be longer, as the 502
    // characters in the first of these two cases show.
    const QString padding = QString("好").repeated(496);
    // A single changed Chinese character is paired with a neighbour, the one before it or, at the
    // start of the text, the one after. Changing 背景 is learned in a text of five characters but
    // not where it makes up half of four. Repeated corrections give one pair, at most the first
    // three pairs are returned, and two Unicode spellings of the same accent are no change.
    const std::vector<Case> cases{
        {"ask Jon2 today", "ask Jan2 today", {"Jon2→Jan2"}},
        {"an extremely good day", "an extremaly good day", {}},
        {"我们去背景开会", "我们去北景开会", {"去背→去北"}},
        {"章三来了", "张三来了", {"章三→张三"}},
        {"我去背景了", "我去北京了", {"背景→北京"}},
        {"我去背景", "我去北京", {}},
        {"hello world", "hello big world", {}},
        {"好的，。再见了", "好的！？再见了", {}},
        {"a cat and a cat", "a cut and a cut", {"cat→cut"}},
        {"bat, hot, pen, rig", "bit, hut, pan, rug", {"bat→bit", "hot→hut", "pen→pan"}},
        {"un caf\u00e9 noir", "un cafe\u0301 noir", {}},
        {padding + " cat", "前文" + padding + " cut", {"cat→cut"}},
        {padding + "  cat", padding + "  cut", {}},
        {"", "text", {}},
        {"text", "", {}},
    };
    for (const Case& row : cases) {
        QStringList found;
        for (const auto& pair : EditDiffLearner::learnReplacementPairs(row.inserted, row.edited))
            found.append(pair.key());
        EXPECT_EQ(found, row.pairs) << row.inserted;
    }
}

struct DictionaryTest : testing::Test, StoreFixture {
    using Sightings = std::map<QString, Date>;

    QStringList terms() const { return termsOf(store.loadDictionary()); }
    // Reads the stored JSON directly, which also fixes its saved form: an object from
    // "wrong→right" to a date.
    Sightings sightings() { return json::decode<Sightings>(defaults.values["orvel.editObservationLog"]).value(); }
};

TEST_F(DictionaryTest, AddingATermAgainMovesItToTheFrontAsANewEntry)
{
    const auto first = store.addDictionaryEntry("kube", {}, {}, DictionaryEntrySource::imported).value();
    store.addDictionaryEntry("misheard", "Other", {}, DictionaryEntrySource::manual);
    // Matches "kube" once trimmed and compared without case. The blank replacement is ignored, and
    // the entry gets a new id instead of reusing the old one.
    const auto again = store.addDictionaryEntry(" KUBE\n", " ", " note ", DictionaryEntrySource::manual).value();
    EXPECT_FALSE(store.addDictionaryEntry(" ", "\n", "note", DictionaryEntrySource::manual));

    EXPECT_EQ(terms(), (QStringList{"KUBE", "Other"}));
    EXPECT_EQ(store.loadDictionary().front(), again);
    EXPECT_NE(again.id, first.id);
    EXPECT_EQ(again.note, "note");
    EXPECT_TRUE(store.deleteDictionaryEntry(again.id));
    EXPECT_EQ(terms(), QStringList{"Other"});
}

TEST_F(DictionaryTest, PromptEntriesAreDistinctAndLimited)
{
    // Blank and repeated terms are dropped before the limit of 2 applies, so "New" still fits.
    // These rows have no date, and the missing createdAt is filled with the current time.
    defaults.values["orvel.dictionary"] =
        R"([{"term":"Qt"},{"term":" "},{"term":"QT"},{"term":"old","replacement":"New"},{"term":"Last"}])";
    const std::vector<DictionaryEntry> entries = store.promptDictionaryEntries(2);
    EXPECT_EQ(termsOf(entries), (QStringList{"Qt", "New"}));
    EXPECT_EQ(entries[0].createdAt, scheduler.now());
}

TEST_F(DictionaryTest, AnImportIsOneWriteOrNone)
{
    ASSERT_TRUE(store.importDictionaryCSV(numberedTerms(0, 1990), "first.csv"));
    // Of these 16 rows term1985 to term1989 are known, which leaves 11 new ones for 10 free
    // places. The whole file is refused.
    EXPECT_EQ(
        store.importDictionaryCSV(numberedTerms(1985, 16), "big.csv").error(),
        "CSV 导入会超过 2,000 条词典容量；当前还可新增 10 条，本次包含 11 条新词。请拆分文件，或联系支持协助扩容。");
    EXPECT_EQ(store.importDictionaryCSV("term\n", " ").error(), "这个文件 中没有找到可导入的词条。");
    EXPECT_EQ(defaults.writes, 1);

    // TERM7 replaces term7 and needs no free place, so 11 rows fit where 10 were left. Rows go to
    // the front one after another, which puts the last row first.
    const auto imported = store.importDictionaryCSV(numberedTerms(1990, 10) + "TERM7,,known", "fits.csv").value();
    EXPECT_EQ(imported.size(), 11U);
    EXPECT_EQ(terms().size(), 2000);
    EXPECT_EQ(terms().first(2), (QStringList{"TERM7", "term1999"}));
    EXPECT_EQ(store.loadDictionary().front(), imported.back());
    EXPECT_EQ(imported.back().note, "known");
    EXPECT_EQ(imported.back().source, DictionaryEntrySource::imported);
}

TEST_F(DictionaryTest, ADictationTeachesItsUnknownTerms)
{
    store.addDictionaryEntry("typescript", {}, {}, DictionaryEntrySource::manual);
    const QString text = "TypeScript on WebKit over HTTP";
    const std::vector<DictionaryEntry> learned = store.learnFromDictation(text, 4);
    EXPECT_EQ(termsOf(learned), (QStringList{"WebKit", "HTTP"}));
    EXPECT_EQ(terms(), (QStringList{"WebKit", "HTTP", "typescript"}));
    EXPECT_EQ(learned.at(0).note, "自动学习：来自成功听写结果");

    // The second pass finds every term known and must not write at all.
    defaults.writes = 0;
    EXPECT_TRUE(store.learnFromDictation(text, 4).empty());
    EXPECT_EQ(defaults.writes, 0);
}

TEST_F(DictionaryTest, ACorrectionTeachesOnItsSecondSighting)
{
    EXPECT_TRUE(store.learnFromUserEdit("ask Jon today", "ask Jan today").empty());
    EXPECT_EQ(sightings(), (Sightings{{"Jon→Jan", scheduler.now()}}));

    // The sentence differs but the pair is the same, so this counts as the second sighting. The
    // pair then leaves the log.
    const std::vector<DictionaryEntry> learned = store.learnFromUserEdit("call Jon back", "call Jan back");
    EXPECT_EQ(learned, store.loadDictionary());
    EXPECT_EQ(learned.at(0).term, "Jan");
    EXPECT_EQ(learned.at(0).misrecognitions, QStringList{"Jon"});
    EXPECT_EQ(learned.at(0).note, "自动学习：来自用户编辑");
    EXPECT_TRUE(sightings().empty());
}

TEST_F(DictionaryTest, AnOverfullLogKeepsItsNewestSightings)
{
    Sightings full;
    // Each key is its age in seconds, so the 150 newest are the new pair and ages 1 to 149.
    for (int age = 1; age <= 200; ++age)
        full[QString::number(age)] = scheduler.now() - Seconds(age);
    defaults.values["orvel.editObservationLog"] = json::encode(full);

    store.learnFromUserEdit("ask Jon today", "ask Jan today");
    EXPECT_EQ(sightings().size(), 150U);
    EXPECT_TRUE(sightings().contains("Jon→Jan") && sightings().contains("149"));
}

TEST_F(DictionaryTest, AFullDictionaryStillLearnsWrongFormsOfItsTerms)
{
    ASSERT_TRUE(store.importDictionaryCSV(numberedTerms(0, 2000), "full.csv"));
    EXPECT_FALSE(store.learnCorrection("unknown", "wrong"));
    EXPECT_FALSE(store.learnCorrection("term0", " term0 "));
    // Five wrong forms are kept: "f" pushes out "a", and the repeated "c" succeeds without moving.
    for (const char* wrong : {"a", "b", "c", "d", "e", "f", "c"})
        EXPECT_TRUE(store.learnCorrection("TERM0", wrong));
    EXPECT_EQ(store.loadDictionary().back().misrecognitions, (QStringList{"b", "c", "d", "e", "f"}));
    EXPECT_EQ(store.learnFromDictation("WebKit", 4).size(), 1U);
}

} // namespace
} // namespace tavelin::test
