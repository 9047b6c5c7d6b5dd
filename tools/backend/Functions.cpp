/*
 * Answers the function calls by checking the name, method and body, and then sending speech
 * through `recognize` and text through `process`. Both reserve usage before their engine starts,
 * settle it once the engine has answered, and only then call `next`. The merged call chains the
 * two, with the recognized words becoming the text of the second request. A refusal or failure on
 * the way goes to the reply, and `next` is not called.
 */
#include "tools/backend/Functions.h"

#include "base/Text.h"
#include "model/RecognitionResponses.h"
#include "tools/backend/Prompt.h"
#include "tools/backend/Transcription.h"

namespace tavelin::server {
namespace {

constexpr qsizetype longestTextPassedThrough = 5;
/// A token is at least a byte of the prompt, and an answer is taken to be no longer than its prompt.
constexpr double tokensHeldForEachPromptByte = 2;

/// Held while the engine works, so that requests side by side cannot pass the allowance together.
double tokensAtMost(const LLMRequest& request)
{
    // Counted in bytes of UTF-8, where a Chinese character mostly takes three. Instructions of 900
    // bytes and material of 300 hold 2,400 tokens.
    const Prompt prompt = promptFor(request);
    return static_cast<double>(prompt.instructions.toUtf8().size() + prompt.material.toUtf8().size())
        * tokensHeldForEachPromptByte;
}

/// For work that runs from the event loop, long after the request's own handler has returned.
void answeringDatabaseFailure(const Reply& reply, const std::function<void()>& work)
{
    // By then no caller is left on the stack to catch the exception and answer the request. Only a
    // `DatabaseError` is turned into an answer; others pass through.
    try {
        work();
    } catch (const DatabaseError&) {
        reply(databaseFailure());
    }
}

/// The payload of the merged call is a processing request, less the two fields that the server knows itself.
json::Decoded<LLMRequest> processingRequestFrom(json::Value payload)
{
    // Overwrites whatever the client sent under these names. The text stays empty until the
    // recording has been recognized. A payload that is no object is left alone, for the decoding
    // to judge.
    if (payload.is_object())
        payload.update({{"action", json::toValue(LLMAction::processDictation)}, {"rawText", ""}});
    return json::fromValue<LLMRequest>(payload);
}

} // namespace

Functions::Functions(Executor& home, Recognizer& recognizer, LanguageModel& languageModel, UsageLedger& usage,
                     bool acceptsOgg)
    : m_home(home)
    , m_recognizer(recognizer)
    , m_languageModel(languageModel)
    , m_usage(usage)
    , m_acceptsOgg(acceptsOgg)
{
}

void Functions::call(const QString& name, const Caller& caller, const Request& request, const Reply& reply)
{
    const std::optional<LLMAction> action = fromRawValue<LLMAction>(name);
    // Comes before the method check, so the quota can be asked for with any method.
    if (name == "quota-status") {
        reply(m_usage.status(caller));
    } else if (!action) {
        reply(refusal(404, "not_found", "No such function."));
    } else if (request.method != "POST") {
        reply(refusal(405, "method_not_allowed", "Use POST."));
    } else if (action == LLMAction::recognizeSpeech || action == LLMAction::recognizeAndProcess) {
        // These carry a recording rather than a JSON request, so they branch off before the body
        // is decoded as one.
        readUpload(*action, caller, request, reply);
    } else if (const auto body = json::decode<LLMRequest>(request.body); body && body->action == action) {
        process(caller, *body, reply,
                [reply](const LLMResponse& answer) { reply(jsonResponse(json::toValue(answer))); });
    } else {
        reply(badRequest(body ? "The action does not name this function." : body.error()));
    }
}

void Functions::readUpload(LLMAction action, const Caller& caller, const Request& request, const Reply& reply)
{
    // The work copies the request and the flag instead of capturing `this`, since it runs on the
    // decoding thread; the completion comes back on `m_home`.
    runInBackground(
        m_decoding, m_home, [request, acceptsOgg = m_acceptsOgg] { return AudioUpload::read(request, acceptsOgg); },
        m_lifetime.guard([this, action, caller, reply](Checked<AudioUpload> upload) {
            answeringDatabaseFailure(reply, [&] {
                if (!upload)
                    reply(upload.error());
                else if (action == LLMAction::recognizeSpeech)
                    recognizeSpeech(caller, std::move(*upload), reply);
                else
                    recognizeAndProcess(caller, std::move(*upload), reply);
            });
        }));
}

void Functions::recognizeSpeech(const Caller& caller, AudioUpload upload, const Reply& reply)
{
    recognize(caller, std::move(upload), reply, [this, reply](const QString& words) {
        reply(jsonResponse(json::toValue(RecognizeSpeechResponse{.text = words, .provider = m_recognizer.name()})));
    });
}

void Functions::recognizeAndProcess(const Caller& caller, AudioUpload upload, const Reply& reply)
{
    const json::Value payload = json::parse(upload.fields["payload"].toUtf8()).value_or(json::Value());
    // Decoded before the recording is recognized, so that a payload that is refused uses none of
    // the caller's allowance.
    const json::Decoded<LLMRequest> instructions = processingRequestFrom(payload);
    if (!instructions) {
        reply(badRequest("payload: " + instructions.error()));
        return;
    }
    const bool skipsShortText = json::member<bool>(payload, "skipLLMIfShort").value_or(false);
    // Must be read here, because `upload` is moved away below.
    const QString precedingText = upload.fields["precedingText"];

    recognize(caller, std::move(upload), reply, [=, this](const QString& words) {
        // A copy, since the captured instructions are constant inside the lambda.
        LLMRequest request = *instructions;
        request.rawText = precedingText + words;
        const auto answer = [reply, raw = request.rawText, provider = m_recognizer.name()](const LLMResponse& result) {
            reply(jsonResponse(
                json::toValue(MergedProcessingResponse{raw, result.processedText, result.title, result.reason, provider,
                                                       result.providerTraceId, result.timings})));
        };
        // The preceding text counts too: 4 before and 3 recognized make 7, which goes to the
        // language model even when short text may skip it. Without that option the limit is 0, so
        // only empty text is passed through.
        if (text::length(request.rawText) <= (skipsShortText ? longestTextPassedThrough : 0))
            answer({.processedText = request.rawText, .reason = "短句直通"});
        else
            process(caller, request, reply, answer);
    });
}

void Functions::recognize(const Caller& caller, AudioUpload upload, const Reply& reply, Callback<QString> next)
{
    // Known in full before the engine starts, so the same figure is reserved and settled: a
    // recording of 12 seconds holds 12 and settles 12.
    const double seconds = secondsOf(upload.samples);
    // Shared, because the callback needs the hold long after this method has returned.
    const std::shared_ptr<UsageLedger::Hold> hold = m_usage.hold(caller, Resource::asr);
    if (const Checked<void> allowed = m_usage.reserve(*hold, seconds); !allowed) {
        reply(allowed.error());
        return;
    }
    auto* transcription = new Transcription(m_recognizer, upload.fields["asrContext"], &m_transcriptions);
    // Set before any samples go in, so that no end can come without a handler.
    transcription->onEnd = [=, this, next = std::move(next)](const Recognition& words) {
        // The object is still running its own callback here; deleting it at once would destroy
        // this lambda and what it captured.
        transcription->deleteLater();
        if (!words) {
            reply(providerError(words.error()));
            return;
        }
        answeringDatabaseFailure(reply, [&] {
            // The inner guard against database failures is needed as well: the settling may call
            // back after the outer one has returned, and `next` may reserve usage of its own.
            m_usage.settle(*hold, seconds, m_lifetime.guard([reply, next, text = *words] {
                answeringDatabaseFailure(reply, [&] { next(text); });
            }));
        });
    };
    transcription->append(upload.samples);
    transcription->finish();
}

void Functions::process(const Caller& caller, const LLMRequest& request, const Reply& reply, Callback<LLMResponse> next)
{
    const std::shared_ptr<UsageLedger::Hold> hold = m_usage.hold(caller, Resource::ai);
    // The true count is known only afterwards, so an upper estimate is held until then.
    if (const Checked<void> allowed = m_usage.reserve(*hold, tokensAtMost(request)); !allowed) {
        reply(allowed.error());
        return;
    }
    m_languageModel.process(request, [this, hold, reply, next = std::move(next)](const Checked<LLMResponse>& result) {
        if (!result) {
            reply(result.error());
            return;
        }
        // The engine's own count replaces the estimate: 700 tokens, say, where 2,400 were held.
        const qint64 tokens = result->usage ? result->usage->totalTokens.value_or(0) : 0;
        answeringDatabaseFailure(reply, [&] {
            m_usage.settle(*hold, static_cast<double>(tokens),
                           m_lifetime.guard([next, answer = *result] { next(answer); }));
        });
    });
}

} // namespace tavelin::server
