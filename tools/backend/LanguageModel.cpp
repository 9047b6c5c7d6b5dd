/*
 * Turns a request into a chat completion call, and the engine's answer into an `LLMResponse`.
 * `process` sends what `chatRequest` builds and passes the answer to `readAnswer`, which returns
 * either the response with its usage and timing or a provider error. Without an engine, a
 * dictation gets its own text back and the other actions are refused.
 */
#include "tools/backend/LanguageModel.h"

#include "base/Uuid.h"
#include "tools/backend/Prompt.h"

namespace tavelin::server {
namespace {

QByteArray chatRequest(const QString& model, const Prompt& prompt)
{
    const auto message = [](const char* role, const QString& content) {
        return json::Value{{"role", role}, {"content", content.toStdString()}};
    };
    return json::serialize({{"model", model.toStdString()},
                            {"messages", {message("system", prompt.instructions), message("user", prompt.material)}}});
}

Checked<LLMResponse> readAnswer(const LLMRequest& request, const json::Value& answer, Seconds latency)
{
    const auto choices = json::member<std::vector<json::Value>>(answer, "choices");
    // Only the first choice is read. A missing or empty list leaves a null value, which holds no
    // content and so ends in the error below.
    const json::Value choice = choices && !choices->empty() ? choices->front() : json::Value();
    const auto content =
        json::member<QString>(json::member<json::Value>(choice, "message").value_or(nullptr), "content");
    if (!content)
        return std::unexpected(providerError("The engine's answer holds no text."));
    // The engine reports "length" when it stopped at its token limit; the partial text could
    // otherwise pass for a whole answer.
    if (json::member<QString>(choice, "finish_reason") == "length")
        return std::unexpected(providerError("The engine's answer was cut off."));
    auto response = responseFrom(request, *content);
    if (!response)
        return std::unexpected(providerError(response.error()));

    // Usage is optional: without it the counts stay empty, and the answer is still accepted.
    const json::Value usage = json::member<json::Value>(answer, "usage").value_or(nullptr);
    response->usage = LLMUsage{.inputTokens = json::member<qint64>(usage, "prompt_tokens"),
                               .outputTokens = json::member<qint64>(usage, "completion_tokens"),
                               .totalTokens = json::member<qint64>(usage, "total_tokens"),
                               .latencyMs = wholeMilliseconds(latency)};
    response->timings = ServerTimings{.providerMs = wholeMilliseconds(latency)};
    // An engine that sends no id gets a fresh one, so that the response carries a trace id either
    // way.
    response->providerTraceId = json::member<QString>(answer, "id").value_or(uuidText(QUuid::createUuid()));
    return *response;
}

} // namespace

LanguageModel::LanguageModel(URLSession& session, const Clock& clock, std::optional<RemoteEngine> engine)
    : m_session(session)
    , m_clock(clock)
    , m_engine(std::move(engine))
{
}

void LanguageModel::process(const LLMRequest& request, const Callback<Checked<LLMResponse>>& completion)
{
    if (m_engine) {
        // `start` is taken as the callback is built, before the request goes out, so the latency
        // covers the whole exchange. The request is copied, because the caller's reference may be
        // gone when the answer arrives.
        m_engine->post(m_session, "chat/completions", "application/json",
                       chatRequest(m_engine->model, promptFor(request)),
                       [this, request, completion, start = m_clock.now()](const json::Decoded<json::Value>& answer) {
                           completion(answer ? readAnswer(request, *answer, m_clock.now() - start)
                                             : std::unexpected(providerError(answer.error())));
                       });
    } else if (request.action == LLMAction::processDictation) {
        // Completes before `process` returns, unlike the path through the engine, so a caller must
        // have everything ready before the call. No usage is set, and `Functions` therefore
        // settles zero tokens.
        completion(LLMResponse{.processedText = request.rawText, .title = "本地清理"});
    } else {
        completion(std::unexpected(
            refusal(503, "provider_unavailable", "The local backend was started without a language model.", "reason")));
    }
}

} // namespace tavelin::server
