#include "engine/LocalFormatting.h"
#include "engine/LocalTextProcessing.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

using Examples = std::initializer_list<std::pair<QString, QString>>;

QStringList matchedTerms(const QString& text, const std::vector<DictionaryEntry>& entries, std::size_t limit)
{
    QStringList terms;
    for (const DictionaryTermMatch& match : matchingDictionaryTerms(text, entries, limit)) {
        EXPECT_EQ(match.replacement, match.term);
        terms.append(match.term);
    }
    return terms;
}

} // namespace

TEST(DictionaryTerms, MatchByPreferredFormLongestFirst)
{
    const std::vector<DictionaryEntry> entries{
        {.term = "tea"}, {.term = " "}, {.term = "Café"}, {.term = "ku ber", .replacement = " Kubernetes "},
        {.term = "pod"},
    };
    EXPECT_EQ(matchedTerms("pod, TEA, cafe, KUBERNETES", entries, 20),
              QStringList({"Kubernetes", "Café", "tea", "pod"}));
    EXPECT_EQ(matchedTerms("pod, TEA, cafe, KUBERNETES", entries, 2), QStringList({"Kubernetes", "Café"}));
    EXPECT_EQ(matchedTerms("ku ber", entries, 20), QStringList());
}

TEST(DictionaryTerms, ReplaceMisrecognitionsButNotInsideLongerWords)
{
    const std::vector<DictionaryEntry> entries{
        {.term = "Cooper", .misrecognitions = {"netties", "", "Cooper"}},
        {.term = "k8s", .replacement = "Kubernetes", .misrecognitions = {"cooper netties"}},
        {.term = "Kat", .misrecognitions = {"cat"}},
        {.term = "$1 张伟", .misrecognitions = {"章伟"}},
    };
    for (const auto& [spoken, expected] : Examples{
             {"COOPER NETTIES and Cooper Netties", "Kubernetes and Kubernetes"},
             {"category, bobcat, cat9, catcat, cat.", "category, bobcat, cat9, catcat, Kat."},
             {"我的cat在k8s上", "我的Kat在k8s上"},
             {"a章伟b章伟", "a$1 张伟b$1 张伟"},
         })
        EXPECT_EQ(applyDictionary(spoken, entries), expected);
}

TEST(FillerWords, AreRemoved)
{
    for (const auto& [spoken, expected] : Examples{
             {"嗯，这个这个方案就是就是可以", "这个方案就是可以"},
             {"那个，我们开始吧", "我们开始吧"},
             {"好的啊，没问题", "好的啊，没问题"},
             {"啊，好的，，啊， 行。。", "好的，行。"},
             {" one \n\t two ", "one two"},
             {"嗯呃，嗯", ""},
             {"嗯。 呃……", ""},
             {"？", "？"},
         })
        EXPECT_EQ(removeFillerWords(spoken), expected);
}

TEST(FillerWords, ASelfCorrectionCountsOnlyAtTheStartOfAClause)
{
    for (const auto& [spoken, expected] : Examples{
             {"明天下午三点，不对，四点开会", "明天四点开会"},
             {"三点，不对，四点 应该是五点。", "五点"},
             {"明天上午十点，改成下午三点", "明天下午三点"},
             {"明天三点，不对，明天四点", "明天四点"},
             {"下周一三点，哦不对，四点", "下周四点"},
             {"三点开会，不对，", "三点开会，不对，"},
             {"请把标题改成红色", "请把标题改成红色"},
             {"蓝色，哦不，把标题改成红色", "把标题改成红色"},
         })
        EXPECT_EQ(removeFillerWords(spoken), expected);
}

TEST(LocalFallback, LaysOutListsAndMeetingNotes)
{
    for (const auto& [spoken, expected] : Examples{
             {"购物清单，包括苹果，香蕉 和 牛奶。", "购物清单：\n- 苹果\n- 香蕉\n- 牛奶"},
             {"任务一、拨4155550123、拨13800138000", "清单：\n- 任务一\n- 拨(415) 555-0123\n- 拨13800138000"},
             {"购物清单，苹果", "购物清单，苹果。"},
             {"好吗？", "好吗？"},
             {"会议纪要。我们讨论了上线计划，需要小王明天跟进，存在延期风险",
              "会议纪要：\n\n要点：\n- 我们讨论了上线计划\n\n待办：\n- 需要小王明天跟进\n\n风险：\n- 存在延期风险"},
             {"复盘：上线过程整体来说比较顺利，然后结论是继续保持，需要留意容量风险",
              "复盘：\n\n要点：\n- 上线过程整体来说比较顺利\n- 继续保持\n\n风险：\n- 需要留意容量风险"},
             {"我们讨论了新版本的范围，大家意见基本一致，另外请小李更新文档",
              "整理结果：\n\n要点：\n- 我们讨论了新版本的范围\n- 大家意见基本一致\n\n待办：\n- 请小李更新文档"},
         })
        EXPECT_EQ(localFallbackResult({.rawText = spoken}), expected);
}

TEST(LocalFallback, LaysOutEmails)
{
    for (const auto& [spoken, expected] : Examples{
             {"hi 小王，我的新号码是 4155550123，thanks 老李",
              "hi 小王,\n\nJust wanted to let you know that my new phone number is (415) 555-0123.\n\nThanks,\n老李"},
             {"Dear Ann; Best regards", "Dear Ann,\n\nBest,\nregards"},
             {"hello Bo; see you; thanks", "hello Bo,\n\nsee you thanks."},
             {"小王，你好", "小王，你好。"},
         })
        EXPECT_EQ(localFallbackResult({.rawText = spoken, .rewriteMode = RewriteMode::professionalEmail}), expected);
}

TEST(LocalFallback, StandsInForEachAction)
{
    using enum SelectedTextAction;
    const auto act = [](SelectedTextAction action, const QString& selection, std::optional<QString> instruction = {}) {
        return localFallbackResult(
            {.rawText = "ignored", .selectedText = selection, .action = action, .instruction = std::move(instruction)});
    };
    const QString thumb = "👍🏽";
    EXPECT_EQ(act(shorten, thumb.repeated(80)), thumb.repeated(80));
    EXPECT_EQ(act(shorten, thumb.repeated(81)), thumb.repeated(80) + "...");
    EXPECT_EQ(act(summarize, thumb.repeated(121)), thumb.repeated(120) + "...");
    EXPECT_EQ(localFallbackResult({.rawText = thumb.repeated(121), .rewriteMode = RewriteMode::shortReply}),
              thumb.repeated(120) + "...");
    EXPECT_EQ(act(translate, "hello"), "[中文] hello");
    EXPECT_EQ(act(ask, "文", "直接回答这个语音问题：几点了"), "问题：几点了\n\n请开启云端 AI 以生成完整回答。");
    EXPECT_EQ(act(ask, "文", directQuestionPrefix), "问题：文\n\n请开启云端 AI 以生成完整回答。");
    EXPECT_EQ(act(ask, "文", " 何意 "), "问题：何意\n\n选中文本：文");
    EXPECT_EQ(act(voiceEdit, "文", "缩短"), "指令：缩短\n\n选中文本：文\n\n请开启云端 AI 以生成改写结果。");
    EXPECT_EQ(act(voiceEdit, "文", " "), "文");
    EXPECT_EQ(act(ask, "嗯", "几点了"), "");
}

} // namespace tavelin::test
