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
