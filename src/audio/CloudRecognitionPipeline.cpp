/*
 * Turns a session's recorded segments into texts, each through an `AudioUpload` of its own, and
 * holds back the finishing calls until none is in flight. A session begins with `start`;
 * `appendSegment` reserves a slot and uploads, `endSegment` fills the slot, and
 * `completeFinishesIfReady` then answers a waiting `finish` or sends the merged request. After
 * `cancel`, segments are ignored and finishing fails until the next `start`.
 */
#include "audio/CloudRecognitionPipeline.h"

#include "audio/AudioUpload.h"
#include "base/Json.h"
#include "base/Log.h"
#include "model/OrvelLocalStore.h"
#include "model/RequestTimings.h"

namespace tavelin {
namespace {

constexpr Logger log{"CloudRecognitionPipeline"};

QString failureMessage(const RecognitionError& error)
{
    if (const auto* pipeline = std::get_if<SpeechRecognitionPipelineError>(&error); pipeline && pipeline->detail)
        return *pipeline->detail;
    // `std::get_if` gives null for a null pointer, so the nested call also covers errors that are
    // not from the server.
    const auto* http = std::get_if<OrvelServerError::Http>(std::get_if<OrvelServerError>(&error));
    if (http && http->body.isEmpty())
        return format("服务返回 {} (空 body)", http->status);
    return errorDescription(error);
}

/// Logs the request's timings when the answer can be read.
template <class Response>
json::Decoded<Response> decodeAnswer(const AudioUpload::Answer& answer, const QString& label,
                                     std::optional<int> segment)
{
    json::Decoded<Response> response = json::decode<Response>(answer.body);
    if (response) {
        logRequestTimings(label, segment, answer.elapsedMilliseconds, answer.payloadBytes, response->timings,
                          response->providerTraceId);
    }
    return response;
}

std::expected<QString, RecognitionError> segmentText(const AudioUpload::Result& result, int index)
{
    if (!result)
        return std::unexpected(result.error());
    const auto response = decodeAnswer<RecognizeSpeechResponse>(*result, "asr", index);
    if (!response)
        return std::unexpected(DecodingError{response.error()});
    return response->text;
}

MergedRecognitionResult mergedResponse(const AudioUpload::Result& result)
{
    if (!result)
        return std::unexpected(result.error());
    const auto response = decodeAnswer<MergedProcessingResponse>(*result, "asr+llm", std::nullopt);
    if (!response)
        return std::unexpected(OrvelServerError(OrvelServerError::Decoding{response.error()}));
    return *response;
}

} // namespace

CloudRecognitionPipeline::CloudRecognitionPipeline(RecognitionServices& services)
    : m_services(services)
{
}

CloudRecognitionPipeline::~CloudRecognitionPipeline() = default;

void CloudRecognitionPipeline::setSessionContext(std::optional<QString> context)
{
    m_sessionContext = std::move(context);
}

void CloudRecognitionPipeline::start()
{
    // Comes first, so that no upload of the old session can still write to a slot once the list is
    // cleared.
    abandonWork();
    m_segments.clear();
    m_latestError.reset();
    m_cancelled = false;
}

void CloudRecognitionPipeline::appendSegment(SharedSamples samples)
{
    if (samples.empty() || m_cancelled)
        return;
    // Uploads may end in any order, so the index ties a text to its place: if segment 2 answers
    // before segment 0, the texts still come out as 0, 1, 2.
    const auto index = static_cast<int>(m_segments.size());
    m_segments.append(QString());
    ++m_inFlight;

    auto form =
        UploadForm::recognizeSpeech(samples.size(), m_services.store.preferences().interfaceLanguage, m_sessionContext);
    // Ended uploads stay in the list until the next `start` or `cancel`. Removing one in
    // `endSegment` would destroy it while its own callback is running.
    m_uploads.push_back(std::make_unique<AudioUpload>(
        m_services, std::move(form), std::move(samples), [index] { log("段 {} 服务端不支持 ogg,改投 WAV", index); },
        [this, index](const AudioUpload::Result& result) { endSegment(index, segmentText(result, index)); }));
}

void CloudRecognitionPipeline::finish(Callback<RecognitionResult> completion)
{
    if (m_cancelled) {
        complete(std::move(completion), std::unexpected(SpeechRecognitionPipelineError::cancelled()));
        return;
    }
    m_pendingFinish = std::move(completion);
    completeFinishesIfReady();
}

void CloudRecognitionPipeline::finishMerged(SharedSamples samples, QByteArray payload,
                                            Callback<MergedRecognitionResult> completion)
{
    if (m_cancelled) {
        complete(std::move(completion), std::unexpected(SpeechRecognitionPipelineError::cancelled()));
    } else if (samples.empty()) {
        complete(std::move(completion), std::unexpected(SpeechRecognitionPipelineError::allSegmentsFailed()));
    } else {
        m_pendingMergedFinish = {std::move(samples), std::move(payload), std::move(completion)};
        completeFinishesIfReady();
    }
}

void CloudRecognitionPipeline::cancel()
{
    // Waiting completions are dropped without being called. The texts that have arrived stay
    // readable through `partialTranscripts`.
    abandonWork();
    m_cancelled = true;
}

QStringList CloudRecognitionPipeline::partialTranscripts() const
{
    QStringList texts = m_segments;
    // Removes the slots still waiting, the failed ones and those where nothing was recognised, as
    // a null and an empty `QString` compare equal.
    texts.removeAll(QString());
    return texts;
}

void CloudRecognitionPipeline::abandonWork()
{
    // Also drops completions that were posted but have not run yet, so nothing of the old session
    // reaches its caller.
    m_session.revoke();
    m_pendingFinish = nullptr;
    m_pendingMergedFinish.reset();
    m_uploads.clear();
    // The destroyed uploads will not report back, so their count has to be reset here, or later
    // finishes would wait for ever.
    m_inFlight = 0;
}

void CloudRecognitionPipeline::endSegment(int index, const std::expected<QString, RecognitionError>& text)
{
    if (text) {
        m_segments[index] = *text;
    } else {
        log("段 {} 云端失败：{}", index, failureMessage(text.error()));
        // A failed segment does not fail the session. With "a", a failure and "c", `finish` gives
        // "a" and "c"; the error is used only when there is no text at all.
        m_latestError = text.error();
    }
    --m_inFlight;
    completeFinishesIfReady();
}

void CloudRecognitionPipeline::completeFinishesIfReady()
{
    if (m_inFlight > 0)
        return;
    // Taken out of the member first, so each completion is answered once. Both kinds may be
    // waiting; they are served independently.
    if (auto completion = std::exchange(m_pendingFinish, nullptr)) {
        RecognitionResult result = partialTranscripts();
        // Without an error on record, as when no segment was added or all came back empty, the
        // general failure stands in.
        if (result->isEmpty())
            result = std::unexpected(m_latestError.value_or(SpeechRecognitionPipelineError::allSegmentsFailed()));
        complete(std::move(completion), std::move(result));
    }
    if (auto request = std::exchange(m_pendingMergedFinish, std::nullopt))
        sendMerged(std::move(*request));
}

void CloudRecognitionPipeline::sendMerged(MergedFinish request)
{
    // Joined in slot order with nothing between, so "a", a failed segment and "c" are sent as
    // "ac". The merged upload is not counted in `m_inFlight`.
    auto form = UploadForm::recognizeAndProcess(m_segments.join(QString()), m_sessionContext, request.payload);
    m_uploads.push_back(std::make_unique<AudioUpload>(
        m_services, std::move(form), std::move(request.samples), [] { log("merged 服务端不支持 ogg,改投 WAV"); },
        [this, completion = std::move(request.completion)](const AudioUpload::Result& result) {
            complete(completion, mergedResponse(result));
        }));
}

// Posts instead of calling, so a completion never runs inside `finish` or `finishMerged`, even
// when the outcome is known at once. `std::type_identity_t` leaves the deduction to the completion
// alone, which lets callers pass a plain `std::unexpected`.
template <class Result>
void CloudRecognitionPipeline::complete(Callback<Result> completion, std::type_identity_t<Result> result)
{
    m_services.scheduler.post(m_session.guard(
        [completion = std::move(completion), result = std::move(result)] { notify(completion, result); }));
}

} // namespace tavelin
