// Posts a language-model request to the backend function that its action names.
#pragma once

#include "backend/BackendEnvironment.h"
#include "backend/LLMClient.h"

namespace tavelin {

class SupabaseLLMClient final : public LLMClient {
public:
    explicit SupabaseLLMClient(BackendEnvironment environment);

    void sendLLMRequest(const LLMRequest& request, Callback<LLMResult> completion) override;

private:
    BackendEnvironment m_environment;
    Lifetime m_lifetime;
};

} // namespace tavelin
