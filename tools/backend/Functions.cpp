#include "tools/backend/Functions.h"

#include "base/Text.h"
#include "model/RecognitionResponses.h"
#include "tools/backend/Transcription.h"

namespace tavelin::server {
namespace {

constexpr qsizetype longestTextPassedThrough = 5;

/// The payload of the merged call is a processing request, less the two fields that the server knows itself.
json::Decoded<LLMRequest> processingRequestFrom(json::Value payload)
{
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
    if (name == "quota-status") {
        reply(m_usage.status(caller));
    } else if (!action) {
        reply(refusal(404, "not_found", "No such function."));
    } else if (request.method != "POST") {
        reply(refusal(405, "method_not_allowed", "Use POST."));
    } else if (action == LLMAction::recognizeSpeech || action == LLMAction::recognizeAndProcess) {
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
    runInBackground(
        m_decoding, m_home, [request, acceptsOgg = m_acceptsOgg] { return AudioUpload::read(request, acceptsOgg); },
        m_lifetime.guard([this, action, caller, reply](Checked<AudioUpload> upload) {
            // This runs from the event loop, long after the request's own handler has returned.
            try {
                if (!upload)
                    reply(upload.error());
                else if (action == LLMAction::recognizeSpeech)
                    recognizeSpeech(caller, std::move(*upload), reply);
                else
                    recognizeAndProcess(caller, std::move(*upload), reply);
            } catch (const DatabaseError&) {
                reply(databaseFailure());
            }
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
    const json::Decoded<LLMRequest> instructions = processingRequestFrom(payload);
    if (!instructions) {
        reply(badRequest("payload: " + instructions.error()));
        return;
    }
    const bool skipsShortText = json::member<bool>(payload, "skipLLMIfShort").value_or(false);
    const QString precedingText = upload.fields["precedingText"];

    recognize(caller, std::move(upload), reply, [=, this](const QString& words) {
        LLMRequest request = *instructions;
        request.rawText = precedingText + words;
        const auto answer = [reply, raw = request.rawText, provider = m_recognizer.name()](const LLMResponse& result) {
            reply(jsonResponse(
                json::toValue(MergedProcessingResponse{raw, result.processedText, result.title, result.reason, provider,
                                                       result.providerTraceId, result.timings})));
        };
        if (text::length(request.rawText) <= (skipsShortText ? longestTextPassedThrough : 0))
            answer({.processedText = request.rawText, .reason = "短句直通"});
        else
            process(caller, request, reply, answer);
    });
}

void Functions::recognize(const Caller& caller, AudioUpload upload, const Reply& reply, Callback<QString> next)
{
    if (const Checked<void> allowed = m_usage.check(caller, Resource::asr); !allowed) {
        reply(allowed.error());
        return;
    }
    auto* transcription = new Transcription(m_recognizer, upload.fields["asrContext"], &m_transcriptions);
    transcription->onEnd = [=, this, seconds = secondsOf(upload.samples),
                            next = std::move(next)](const Recognition& words) {
        transcription->deleteLater();
        if (!words) {
            reply(providerError(words.error()));
            return;
        }
        m_usage.charge(caller, Resource::asr, seconds);
        // This runs from the event loop, long after the request's own handler has returned.
        try {
            next(*words);
        } catch (const DatabaseError&) {
            reply(databaseFailure());
        }
    };
    transcription->append(upload.samples);
    transcription->finish();
}

void Functions::process(const Caller& caller, const LLMRequest& request, const Reply& reply, Callback<LLMResponse> next)
{
    if (const Checked<void> allowed = m_usage.check(caller, Resource::ai); !allowed) {
        reply(allowed.error());
        return;
    }
    m_languageModel.process(request, [this, caller, reply, next = std::move(next)](const Checked<LLMResponse>& result) {
        if (!result) {
            reply(result.error());
            return;
        }
        if (result->usage)
            m_usage.charge(caller, Resource::ai, static_cast<double>(result->usage->totalTokens.value_or(0)));
        next(*result);
    });
}

} // namespace tavelin::server
