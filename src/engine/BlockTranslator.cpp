/*
 * Turns the blocks into jobs, each naming its blocks by index, and keeps a limited number of
 * requests running until no job is left. Each answer is written to the result slot of its block,
 * so answers may come in any order. Blocks of an unusable batch are set aside and sent singly in a
 * second round. When that is done, the slots are joined into one outcome in the order of the
 * blocks.
 */
#include "engine/BlockTranslator.h"

#include "screen/ScreenshotTranslateBatcher.h"

namespace tavelin {
namespace {

constexpr int mostRequestsInFlight = 5;
constexpr int batchCostBudget = 1200;
constexpr std::size_t mostBlocksInBatch = 24;

bool isParagraph(const OCRBlock& block)
{
    return screenshotBlockKind(block.text, block.box, block.lineHeight) == ScreenshotBlockKind::paragraph;
}

} // namespace

// The results are sized from the member m_blocks, not from the moved-from parameter, so m_blocks
// must stay declared before m_results.
BlockTranslator::BlockTranslator(LLMClient& client, LLMRequest commonRequest, std::vector<OCRBlock> blocks)
    : m_client(client)
    , m_commonRequest(std::move(commonRequest))
    , m_blocks(std::move(blocks))
    , m_results(m_blocks.size())
{
}

void BlockTranslator::translate(Batching batching, Callback<Outcome> completion)
{
    m_completion = std::move(completion);
    m_waiting = makeJobs(batching);
    proceed();
}

std::deque<BlockTranslator::Job> BlockTranslator::makeJobs(Batching batching) const
{
    std::deque<Job> jobs;
    // A lone block gains nothing from the batch protocol, so it gets a plain request even when
    // batching is on.
    if (batching == Batching::off || m_blocks.size() == 1) {
        for (std::size_t index = 0; index < m_blocks.size(); ++index)
            jobs.push_back({{index}});
        return jobs;
    }
    std::vector<int> costs;
    for (const OCRBlock& block : m_blocks)
        costs.push_back(ScreenshotTranslateBatcher::estimateCost(block.text));
    // An oversized batch goes out as a plain request. Such a request carries only the first index
    // of its job, so the batch must hold a single block.
    for (const auto& batch : ScreenshotTranslateBatcher::makeBatches(costs, batchCostBudget, mostBlocksInBatch))
        jobs.push_back({batch.indices, !batch.oversized});
    return jobs;
}

LLMRequest BlockTranslator::requestFor(const Job& job) const
{
    LLMRequest request = m_commonRequest;
    if (!job.usesBatchProtocol) {
        const OCRBlock& block = m_blocks[job.indices.front()];
        request.selectedText = block.text;
        request.translationContext =
            isParagraph(block) ? TranslationContext::screenshotParagraph : TranslationContext::screenshotBlock;
        return request;
    }
    request.translationContext = TranslationContext::screenshotBatch;
    request.blocks.emplace();
    for (const std::size_t index : job.indices) {
        using enum LLMTranslationBlock::Kind;
        request.blocks->push_back({m_blocks[index].text, isParagraph(m_blocks[index]) ? paragraph : label});
    }
    return request;
}

void BlockTranslator::proceed()
{
    // Reruns wait until the whole first round is answered. They are plain jobs, which apply never
    // sets aside again, so there are at most two rounds.
    if (m_inFlight == 0 && m_waiting.empty()) {
        if (m_reruns.empty()) {
            // The completion is moved out and the outcome built before the call, because the
            // completion may destroy this object; nothing of it may be touched afterwards.
            notify(std::exchange(m_completion, nullptr), outcome());
            return;
        }
        m_waiting = std::exchange(m_reruns, {});
    }
    for (; m_inFlight < mostRequestsInFlight && !m_waiting.empty(); m_waiting.pop_front()) {
        ++m_inFlight;
        const Job& job = m_waiting.front();
        // The job is captured by copy, since the reference into m_waiting dies with the pop_front
        // that follows.
        m_client.sendLLMRequest(requestFor(job), m_lifetime.guard([this, job](const LLMResult& result) {
            --m_inFlight;
            apply(job, result);
            proceed();
        }));
    }
}

void BlockTranslator::apply(const Job& job, const LLMResult& result)
{
    // Translations are matched to blocks by position alone, so the counts must agree: 23 answers
    // for 24 blocks could be shifted anywhere, and all 24 blocks are sent again.
    const bool isComplete =
        result && result->blockTranslations && result->blockTranslations->size() == std::ssize(job.indices);
    for (qsizetype position = 0; const std::size_t index : job.indices) {
        // A spent quota is final even for a batch, as sending its blocks singly would only meet
        // the same error. Other batch failures fall through to the reruns.
        if (!result && (!job.usesBatchProtocol || result.error().quotaExceeded()))
            m_results[index] = std::unexpected(result.error());
        else if (!job.usesBatchProtocol)
            m_results[index] = result->processedText.trimmed();
        else if (isComplete)
            m_results[index] = result->blockTranslations->at(position++).trimmed();
        else
            m_reruns.push_back({{index}});
    }
}

BlockTranslator::Outcome BlockTranslator::outcome() const
{
    std::vector<ScreenshotTextBlock> blocks = makeScreenshotTextBlocks(m_blocks);
    QStringList lines;
    std::optional<LLMError> firstError;
    bool anyTranslated = false;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const auto& result = m_results[index];
        if (result) {
            blocks[index].translated = *result;
            lines.append(result->isEmpty() ? "（此段翻译为空）" : *result);
            anyTranslated |= !result->isEmpty();
            continue;
        }
        // One block without quota fails the whole outcome, even if others were translated.
        if (result.error().quotaExceeded())
            return std::unexpected(result.error());
        lines.append("（此段翻译失败）");
        if (!firstError)
            firstError = result.error();
    }
    // Answers of "A", an empty text and a failure still succeed, with "A" and two placeholder
    // lines. Without the "A" this fails, with the first error if there was one.
    if (!anyTranslated)
        return std::unexpected(firstError);
    return TranslatedBlocks{std::move(blocks), lines.join(u'\n')};
}

} // namespace tavelin
