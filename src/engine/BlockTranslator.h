// Has the text blocks of one screenshot translated: in batches where it may, at most five requests at once, and block
// by block again where a batch came back unusable.
#pragma once

#include "backend/LLMClient.h"
#include "screen/ScreenshotTextBlock.h"

#include <deque>

namespace tavelin {

struct TranslatedBlocks {
    std::vector<ScreenshotTextBlock> blocks; ///< A block that got no translation keeps an empty one.
    QString text; ///< A line for each block, with a placeholder for such a block.
};

/// Destroying it abandons the work.
class BlockTranslator {
public:
    enum class Batching { on, off };
    /// Fails when the quota ran out for any block, or when no block was translated. There is no error to tell when
    /// every answer was empty.
    using Outcome = std::expected<TranslatedBlocks, std::optional<LLMError>>;

    /// Every request is the given one, with the text and the kind of its blocks filled in.
    BlockTranslator(LLMClient& client, LLMRequest commonRequest, std::vector<OCRBlock> blocks);

    /// Once only. The completion may destroy the translator.
    void translate(Batching batching, Callback<Outcome> completion);

private:
    struct Job {
        std::vector<std::size_t> indices;
        bool usesBatchProtocol = false;
    };

    std::deque<Job> makeJobs(Batching batching) const;
    LLMRequest requestFor(const Job& job) const;
    void proceed();
    void apply(const Job& job, const LLMResult& result);
    Outcome outcome() const;

    LLMClient& m_client;
    LLMRequest m_commonRequest;
    std::vector<OCRBlock> m_blocks;
    std::vector<std::expected<QString, LLMError>> m_results; ///< One for each block.
    std::deque<Job> m_waiting;
    std::deque<Job> m_reruns;
    int m_inFlight = 0;
    Callback<Outcome> m_completion;
    Lifetime m_lifetime;
};

} // namespace tavelin
