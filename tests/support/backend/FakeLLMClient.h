// A language-model client that keeps its requests until the test answers them.
#pragma once

#include "backend/LLMClient.h"

#include <deque>
#include <utility>

namespace tavelin::test {

class FakeLLMClient final : public LLMClient {
public:
    struct Call {
        LLMRequest request;
        Callback<LLMResult> completion; ///< Empty once answered.

        void finish(LLMResult result) { notify(std::exchange(completion, nullptr), std::move(result)); }
        void answer(QString text) { finish(LLMResponse{.processedText = std::move(text)}); }
        void fail(OrvelServiceError error) { finish(std::unexpected(LLMError{std::move(error)})); }
        void fail(OrvelServerError error) { finish(std::unexpected(LLMError{std::move(error)})); }
    };

    std::deque<Call> calls;

    void sendLLMRequest(const LLMRequest& request, Callback<LLMResult> completion) override
    {
        calls.push_back({request, std::move(completion)});
    }

    /// The oldest unanswered call, or null.
    Call* pending()
    {
        for (Call& call : calls) {
            if (call.completion)
                return &call;
        }
        return nullptr;
    }
};

} // namespace tavelin::test
