// The language-model work, done by a server that speaks "/v1/chat/completions".
#pragma once

#include "model/LLMRequest.h"
#include "model/LLMResponse.h"
#include "tools/backend/Exchange.h"
#include "tools/backend/RemoteEngine.h"

namespace tavelin::server {

/// Without such a server a dictation comes back as it was, and everything else is refused: nothing is made up.
class LanguageModel {
public:
    LanguageModel(URLSession& session, const Clock& clock, std::optional<RemoteEngine> engine);

    void process(const LLMRequest& request, const Callback<Checked<LLMResponse>>& completion);

private:
    URLSession& m_session;
    const Clock& m_clock;
    std::optional<RemoteEngine> m_engine;
};

} // namespace tavelin::server
