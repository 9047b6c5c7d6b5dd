/*
 * Checks how blocks of text from a screenshot are grouped into requests, how the answers are put
 * back in block order, and which error is told when nothing was translated. The fixture starts a
 * translation against a fake client that leaves its calls open, so a test picks when and in what
 * order they are answered. The translator hands over its outcome after the last answer, and the
 * fixture keeps it for the checks.
 */
#include "engine/BlockTranslator.h"

#include "support/backend/FakeLLMClient.h"
#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

using Batching = BlockTranslator::Batching;
using Kind = LLMTranslationBlock::Kind;

class BlockTranslation : public testing::Test {
protected:
    void translate(const QStringList& texts, Batching batching = Batching::on)
    {
        std::vector<OCRBlock> blocks;
        for (const QString& text : texts)
            blocks.push_back({text, {0, 0, 1, 0.1}, 0.1});
        translator.emplace(client, LLMRequest{.targetLanguage = "英文"}, std::move(blocks));
        translator->translate(batching, [this](BlockTranslator::Outcome result) { outcome = std::move(result); });
    }

    void answerBatch(std::size_t call, const QStringList& translations)
    {
        client.calls.at(call).finish(LLMResponse{.blockTranslations = translations});
    }

    QString text() const { return outcome.value().value().text; }

    FakeLLMClient client;
    std::optional<BlockTranslator> translator;
    // Empty until the translator is done; once set, it holds either the translated text or an
    // optional error.
    std::optional<BlockTranslator::Outcome> outcome;
};

TEST_F(BlockTranslation, ShortBlocksShareARequestAndAnOversizedOneTravelsAlone)
{
    // The limit is no plain count of characters: 1201 of these go alone, while blocks of 1500
    // Latin letters still share a batch further down.
    const QString oversized(1201, u'字');
    translate({"OK ", "This is a sentence.", oversized});
    ASSERT_EQ(client.calls.size(), 2U);
    EXPECT_EQ(client.calls[0].request,
              (LLMRequest{.targetLanguage = "英文",
                          .translationContext = TranslationContext::screenshotBatch,
                          .blocks = {{{"OK ", Kind::label}, {"This is a sentence.", Kind::paragraph}}}}));
    EXPECT_EQ(client.calls[1].request,
              (LLMRequest{.selectedText = oversized,
                          .targetLanguage = "英文",
                          .translationContext = TranslationContext::screenshotParagraph}));

    client.calls[1].fail(OrvelServiceError::Network{"offline"});
    answerBatch(0, {" 好\n", "  "});
    EXPECT_EQ(client.calls.size(), 2U);
    // The blank entry and the failure each get their own notice in the joined text, but the failed
    // block's own translation stays empty.
    EXPECT_EQ(text(), "好\n（此段翻译为空）\n（此段翻译失败）");
    EXPECT_EQ(outcome->value().blocks[0].translated, "好");
    EXPECT_EQ(outcome->value().blocks[2].translated, "");
}

TEST_F(BlockTranslation, ASingleBlockIsNeverBatched)
{
    translate({"OK"});
    EXPECT_EQ(client.calls.at(0).request.translationContext, TranslationContext::screenshotBlock);
}

TEST_F(BlockTranslation, FiveRequestsRunAtOnceAndAnswersFindTheirBlocksInAnyOrder)
{
    translate({"a", "b", "c", "d", "e", "f", "g"}, Batching::off);
    std::size_t answered = 0;
    // Five calls at first, then one more per answer up to seven: 5, 6, 7, 7 and so on. Index 6 can
    // come third at the earliest.
    for (const int index : {3, 0, 6, 5, 1, 4, 2}) {
        EXPECT_FALSE(outcome);
        ASSERT_EQ(client.calls.size(), std::min<std::size_t>(5 + answered++, 7));
        client.calls[index].answer(client.calls[index].request.selectedText->toUpper());
    }
    EXPECT_EQ(text(), "A\nB\nC\nD\nE\nF\nG");
}

TEST_F(BlockTranslation, UnusableBatchesAreSentAgainBlockByBlockOnceAllHaveAnswered)
{
    QStringList texts;
    for (const QChar letter : QString("abcdef"))
        texts.append(QString(1500, letter)); // Two to a batch.
    translate(texts);
    ASSERT_EQ(client.calls.size(), 3U);
    client.calls[0].fail(OrvelServerError::ProviderError{"busy"});
    // One text for two blocks cannot be matched up, so this batch counts as unusable.
    answerBatch(2, {"one too few"});
    EXPECT_EQ(client.calls.size(), 3U);
    answerBatch(1, {"C", "D"});

    // Two of the three batches were unusable, so their four blocks go out singly: 3 + 4 = 7.
    EXPECT_EQ(client.calls.size(), 7U);
    while (FakeLLMClient::Call* call = client.pending())
        call->answer(call->request.selectedText.value().left(1).toUpper());
    EXPECT_EQ(text(), "A\nB\nC\nD\nE\nF");
}

TEST_F(BlockTranslation, AnExhaustedQuotaIsNotRetriedAndOutweighsEverythingElse)
{
    const QString oversized(1201, u'字');
    translate({oversized, oversized, "a", "b"});
    client.calls.at(0).fail(OrvelServiceError::Network{"offline"});
    client.calls.at(1).answer("translated");
    client.calls.at(2).fail(OrvelServerError::QuotaExceeded{.plan = "free"});
    // Any other failure of the batch would have split it into two more calls.
    EXPECT_EQ(client.calls.size(), 3U);
    ASSERT_TRUE(outcome && !*outcome);
    EXPECT_TRUE(outcome->error().value().quotaExceeded());
}

TEST_F(BlockTranslation, WithoutAnyTranslationTheFirstBlocksErrorIsTold)
{
    translate({"a", "b", "c"}, Batching::off);
    client.calls[2].fail(OrvelServiceError::Network{"third"});
    client.calls[1].fail(OrvelServiceError::Network{"second"});
    // A blank answer is no error, so the second block has the first one, though the third block
    // failed earlier.
    client.calls[0].answer(" ");
    ASSERT_TRUE(outcome && !*outcome);
    EXPECT_TRUE(outcome->error().value().description().contains("second"));

    translate({"a"});
    client.pending()->answer("");
    ASSERT_FALSE(*outcome);
    // The run before left an error here, so its absence shows that the outcome was replaced.
    EXPECT_FALSE(outcome->error());
}

} // namespace
} // namespace tavelin::test
