#include "base/Text.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Regex.h"
#include "support/common/Testing.h"

namespace tavelin::test {

TEST(Text, CountsAndCutsWholeGraphemes)
{
    const QString mixed = "a👨‍👩‍👧e\u0301中\r\n";
    EXPECT_EQ(text::length(mixed), 5);
    EXPECT_EQ(text::graphemes(mixed).join(u'|'), "a|👨‍👩‍👧|e\u0301|中|\r\n");
    EXPECT_EQ(text::prefix(mixed, 2), "a👨‍👩‍👧");
    EXPECT_EQ(text::suffix(mixed, 3), "e\u0301中\r\n");
    EXPECT_EQ(text::prefix(mixed, 0), "");
    EXPECT_EQ(text::suffix(mixed, 0), "");
    EXPECT_EQ(text::prefix(mixed, 7), mixed);
    EXPECT_EQ(text::suffix(mixed, 7), mixed);
}

TEST(Text, CutsBoundWhatTheyKeepEvenInOneEndlessGrapheme)
{
    const QString accents = "a" + QString(u'\u0301').repeated(500'000);
    const QString joined = "👨" + QString("\u200D👩").repeated(100'000);
    for (const QString& endless : {accents, joined}) {
        ASSERT_EQ(text::length(endless), 1);
        const QString start = text::prefix(endless, 3);
        const QString end = text::suffix(endless, 3);
        EXPECT_TRUE(endless.startsWith(start) && endless.endsWith(end));
        EXPECT_GE(start.size(), 80);
        EXPECT_LE(start.size(), 96);
        EXPECT_LE(end.size(), 96);
        // Every length, so that some cuts fall inside a surrogate pair.
        for (const qsizetype limit : {0, 1, 2, 3, 4, 5, 6, 7}) {
            const QString first = text::prefix(endless, 200, limit);
            const QString last = text::suffix(endless, 200, limit);
            EXPECT_TRUE(endless.startsWith(first) && endless.endsWith(last));
            EXPECT_GE(first.size(), limit - 1);
            EXPECT_LE(first.size(), limit);
            EXPECT_LE(last.size(), limit);
            EXPECT_FALSE(!first.isEmpty() && first.back().isHighSurrogate()) << limit;
            EXPECT_FALSE(!last.isEmpty() && last.front().isLowSurrogate()) << limit;
        }
    }
    // Real writing keeps its graphemes whole.
    const QString families = QString("👨‍👩‍👧‍👦").repeated(300);
    EXPECT_EQ(text::prefix(families, 200), QString("👨‍👩‍👧‍👦").repeated(200));
    EXPECT_EQ(text::suffix(families, 200), QString("👨‍👩‍👧‍👦").repeated(200));
    EXPECT_EQ(text::prefix(families, 2, 1000), QString("👨‍👩‍👧‍👦").repeated(2));
}

TEST(Text, BreaksLinesBetweenWordsAndNeverBesideOneCharacterOfChinese)
{
    const auto pieces = [](const QString& text, text::UnspacedWords words = text::UnspacedWords::keptWhole) {
        QStringList parts;
        qsizetype start = 0;
        for (const qsizetype end : text::lineBreaks(text, words)) {
            parts << text.mid(start, end - start);
            start = end;
        }
        return (parts << text.mid(start)).join(u'|');
    };
    EXPECT_EQ(pieces("The text didn’t arrive. Press it again."), "The |text |didn’t |arrive. |Press |it |again.");
    EXPECT_EQ(pieces("设一个快捷键，即可再次粘贴"), "设一个|快捷键，|即可|再次|粘贴");
    EXPECT_EQ(pieces("请直接接上麦克风"), "请直接接上麦克风");
    EXPECT_EQ(pieces("请带上 Kubernetes 迁移的最新数据。"), "请带上 |Kubernetes |迁移的最新|数据。");
    EXPECT_EQ(pieces("𠀀𠀁 ok"), "𠀀𠀁 |ok");
    EXPECT_EQ(pieces(""), "");
    EXPECT_EQ(pieces("接上麦克风，Fn", text::UnspacedWords::mayBreak), "接|上|麦|克|风，|Fn");
}

TEST(Text, FoldsCaseAndAccentsButNotKanaVoicing)
{
    EXPECT_TRUE(text::equalsIgnoringCase(u"CAFÉ", u"cafe\u0301"));
    EXPECT_FALSE(text::equalsIgnoringCase(u"café", u"cafe"));
    EXPECT_EQ(text::foldCaseAndDiacritics(u"CAFÉ が"), "cafe が");
}

TEST(Text, RefusesMalformedUtf8)
{
    EXPECT_EQ(text::fromUtf8("\xEF\xBB\xBF中"), QString("中"));
    for (const char* bytes : {"\xFF", "a\xE4\xB8", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_EQ(text::fromUtf8(bytes), std::nullopt);
}

TEST(Format, NeverReadsAValueAsAPattern)
{
    EXPECT_EQ(format("{} {} {} {}", "{}%1", 42, true, fixed(2.5, 2)), "{}%1 42 true 2.50");
}

TEST(Numbers, ClampsBeforeCasting)
{
    EXPECT_EQ(clampedCast(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(clampedCast<qint64>(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(clampedCast(std::nan("")), 0);
}

TEST(Regex, MatchesReplacesAndEscapes)
{
    const Regex pair(R"((\p{Han})(\d)?)");
    EXPECT_EQ(pair.replaceAll(u"😀中1文", "<$1>"), "😀<中><文>");
    EXPECT_EQ(pair.firstMatch(u"😀中")->start, 2);
    EXPECT_THAT(pair.matches(u"中1文").at(1).groups, testing::ElementsAre("文", "文", ""));
    EXPECT_TRUE(Regex(Regex::escaped(u"C++ (x)"), Regex::Case::insensitive).isFoundIn(u"c++ (X)"));
}

} // namespace tavelin::test
