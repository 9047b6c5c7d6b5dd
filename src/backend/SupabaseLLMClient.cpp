/*
 * Turns a language-model request into one HTTP call and its answer into a result or an error.
 * Whatever can be refused locally is settled in makeHttpRequest before anything is sent;
 * readAnswer then sorts the outcome into transport failure, refusal by the server, undecodable
 * body or response. The client keeps no state for a request, so several can be under way at once.
 */
#include "backend/SupabaseLLMClient.h"

#include "backend/HostedRequest.h"
#include "base/Json.h"
#include "model/BackendConfiguration.h"
#include "model/FunctionRequest.h"
#include "model/OrvelLocalStore.h"
#include "model/RequestTimings.h"

namespace tavelin {
namespace {

// Applies only to requests that carry blocks; the others keep the timeout that makeFunctionRequest
// gave them.
constexpr Seconds blockTranslationTimeout = 40s;

std::expected<HttpRequest, LLMError> makeHttpRequest(const LLMRequest& request, const BackendEnvironment& environment)
{
    // Checked first, so that with cloud AI off the caller is told so even when the credentials are
    // missing too.
    if (!environment.store.preferences().cloudAIEnabled)
        return std::unexpected(LLMError{LLMError::CloudProcessingOff{}});
    if (!backendCredentialsPresent(environment.build))
        return std::unexpected(LLMError{OrvelServiceError::MissingSupabaseConfig{}});

    std::optional<HttpRequest> call = makeFunctionRequest(rawValue(request.action), environment.build,
                                                          environment.store, environment.scheduler.now());
    if (!call)
        return std::unexpected(LLMError{OrvelServiceError::InvalidURL{}});
    call->headers["Content-Type"] = "application/json";
    call->body = json::encode(request);
    if (request.blocks)
        call->timeout = blockTranslationTimeout;
    return *call;
}

LLMError refusal(const HttpResponse& response, Date now)
{
    const OrvelServerError error = OrvelServerError::parse(response.status, response.body, now);
    // An Http error is passed on as a Server error with the same status and body; the other kinds
    // keep their own form.
    if (const auto* unexplained = std::get_if<OrvelServerError::Http>(&error))
        return {OrvelServiceError::Server{unexplained->status, unexplained->body}};
    return {error};
}

LLMResult readAnswer(const HttpResult& answer, Date now)
{
    if (!answer)
        return std::unexpected(LLMError{OrvelServiceError::Network{answer.error().description}});
    if (!answer->isSuccess())
        return std::unexpected(refusal(*answer, now));
    const json::Decoded<LLMResponse> response = json::decode<LLMResponse>(answer->body);
    if (!response)
        return std::unexpected(LLMError{OrvelServerError::Decoding{response.error()}});
    return *response;
}

} // namespace

SupabaseLLMClient::SupabaseLLMClient(BackendEnvironment environment)
    : m_environment(environment)
{
}

void SupabaseLLMClient::sendLLMRequest(const LLMRequest& request, Callback<LLMResult> completion)
{
    Scheduler& scheduler = m_environment.scheduler;
    const auto call = makeHttpRequest(request, m_environment);
    if (!call)
        return failLater(scheduler, m_lifetime, std::move(completion), call.error());

    // The label, start time and payload size are captured by value, because request and call are
    // gone when the answer comes.
    const auto finish = [&scheduler, completion, label = "llm:" + rawValue(request.action), sentAt = scheduler.now(),
                         payloadBytes = call->body.size()](const HttpResult& answer) {
        const LLMResult result = readAnswer(answer, scheduler.now());
        // Only a decoded answer is logged, as the timings and the trace id come from its body. The
        // clock is read again here, so the total includes the decoding.
        if (result) {
            logRequestTimings(label, std::nullopt, wholeMilliseconds(scheduler.now() - sentAt), payloadBytes,
                              result->timings, result->providerTraceId);
        }
        notify(completion, result);
    };
    // The handle is not kept, so a new request does not cancel an earlier one. The guard drops the
    // answer, and with it the completion, once the client is gone.
    m_environment.urlSession.send(*call, m_lifetime.guard(finish)).detach();
}

} // namespace tavelin
