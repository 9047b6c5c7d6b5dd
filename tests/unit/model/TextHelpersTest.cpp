/*
 * Checks the text rules behind language labels, joined details and the terms offered for learning.
 * Most inputs sit in pairs on either side of a limit, so a shifted threshold shows up at once.
 */
#include "model/TextHelpers.h"
#include "model/LearnCandidates.h"
#include "support/common/Testing.h"

namespace tavelin::test {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(TextHelpers, LabelsTheLanguageByTheScriptsOfBothTexts)
{
    const auto han = [](int count) { return QString("字").repeated(count); };
    EXPECT_EQ(detectLanguageLabel("12, 3", "！"), std::nullopt);
    // A single kana outweighs a hundred Han characters and a hangul; a single hangul outweighs the
    // Han alone.
    EXPECT_EQ(detectLanguageLabel(han(100), "の한"), "日文");
    EXPECT_EQ(detectLanguageLabel(han(100), "한"), "韩文");
    // Two letters beside nine Han characters, 2 of 11, still make the text mixed; beside ten, 2 of
    // 12, they no longer do.
    EXPECT_EQ(detectLanguageLabel(han(9), "ab"), "中英混合");
    EXPECT_EQ(detectLanguageLabel(han(10), "ab"), "中文");
    EXPECT_EQ(detectLanguageLabel(han(2), "ABCDEFghijkl"), "英文");
}

TEST(TextHelpers, JoinsOnlyADetailThatAddsSomething)
{
    EXPECT_EQ(joinDistinctDetail("Editor", "Notes"), "Editor · Notes");
    for (const std::optional<QString>& detail : std::vector<std::optional<QString>>{"Editor", "", std::nullopt})
        EXPECT_EQ(joinDistinctDetail("Editor", detail), "Editor");
}

TEST(LearnCandidates, AcceptsTermsThatLookLikeNames)
{
    for (const QString& term : QStringList{"SQL", "mp3", "a.b", "e\u0301tE\u0301", QString(80, u'A')})
        EXPECT_TRUE(isLearnCandidate(term)) << term;
    // The last term is one character over the limit of 80.
    for (const QString& term : QStringList{"Qt", "Ceo", "2025", "①②③", "plain", QString(81, u'A')})
        EXPECT_FALSE(isLearnCandidate(term)) << term;
}

TEST(LearnCandidates, ExtractsEachTermOnceInPatternOrder)
{
    const QString text = "Node.js and node.js\n need HTTP, ASAP, for PyTorch 和 API-接口";
    // PyTorch comes first although it stands late in the text, because the order is that of the
    // patterns. The second "node.js" is a repeat that differs only in case.
    EXPECT_THAT(extractLearnCandidates(text, 9), ElementsAre("PyTorch", "HTTP", "API", "Node.js"));
    EXPECT_THAT(extractLearnCandidates(text, 1), ElementsAre("PyTorch"));
    EXPECT_THAT(extractLearnCandidates(text, 0), IsEmpty());
    // Letters enclosed by Han characters on both sides are not taken as a term.
    EXPECT_THAT(extractLearnCandidates("使用API接口", 4), IsEmpty());
}

TEST(LearnCandidates, MatchingSkipsHalfCharactersAndMalformedPatterns)
{
    // The match in the first word would end between the "e" and its combining accent, so it is
    // skipped.
    EXPECT_THAT(regexMatches("[a-z]e", "be\u0301 me"), ElementsAre("me"));
    EXPECT_THAT(regexMatches("(", "("), IsEmpty());
}

} // namespace tavelin::test
