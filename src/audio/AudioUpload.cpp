/*
 * Carries one recording through encoding, sending and the reading of the status. `encode` builds
 * the request and has its body made on the worker, `send` passes it on, and `handleRefusal` either
 * goes back to `encode` for a second round as WAV or ends with the error. Outcomes reach the owner
 * through `finish`.
 */
#include "audio/AudioUpload.h"

#include "audio/OggOpusEncoder.h"
#include "base/Uuid.h"
#include "model/FunctionRequest.h"
#include "model/OrvelLocalStore.h"
#include "platform/MultipartFormBody.h"

namespace tavelin {

AudioUpload::AudioUpload(RecognitionServices& services, UploadForm form, SharedSamples samples,
                         Callback<> onOggRejected, Callback<Result> completion)
    : m_services(services)
    , m_form(std::move(form))
    , m_samples(std::move(samples))
    , m_onOggRejected(std::move(onOggRejected))
    , m_completion(std::move(completion))
{
    encode();
}

AudioUpload::~AudioUpload()
{
    m_encoding.request_stop();
}

bool AudioUpload::shouldUseOgg() const
{
    return m_services.store.preferences().opusUploadEnabled && !m_services.serverRejectedOgg
        && OggOpusEncoder::isAvailable();
}

void AudioUpload::encode()
{
    Scheduler& scheduler = m_services.scheduler;
    std::optional<HttpRequest> request =
        makeFunctionRequest(m_form.function, m_services.build, m_services.store, scheduler.now());
    if (!request) {
        // Posted because the constructor calls `encode`, and the completion must not run before
        // the owner holds the object.
        scheduler.post(m_lifetime.guard(
            [this] { finish(std::unexpected(SpeechRecognitionPipelineError::notReady(missingConfigurationReason))); }));
        return;
    }
    const QByteArray boundary = "orvel-stt-" + uuidText(QUuid::createUuid()).toLatin1();
    request->headers["Content-Type"] = MultipartFormBody::contentType(boundary);
    request->timeout = m_form.timeout;

    const AudioFormat format = shouldUseOgg() ? AudioFormat::ogg : AudioFormat::wav;
    // The worker's closure holds copies and a stop token, never `this`, since the upload may be
    // destroyed while it encodes. Only the guarded second closure touches the object.
    runInBackground(
        m_services.encodingQueue, scheduler,
        [form = m_form, samples = m_samples, boundary, format, stop = m_encoding.get_token()] {
            return form.body(boundary, samples, format, stop);
        },
        m_lifetime.guard([this, request = std::move(*request), format](QByteArray body) mutable {
            request.body = std::move(body);
            send(std::move(request), format);
        }));
}

void AudioUpload::send(HttpRequest request, AudioFormat format)
{
    // Read before the request is moved away. The time is taken here too, so encoding and a refused
    // first attempt are not part of what is reported.
    const qint64 payloadBytes = request.body.size();
    const Date sentAt = m_services.scheduler.now();
    m_transfer = m_services.urlSession.send(std::move(request), [=, this](const HttpResult& result) {
        if (!result)
            finish(std::unexpected(result.error()));
        else if (result->isSuccess())
            finish(Answer{result->body, wholeMilliseconds(m_services.scheduler.now() - sentAt), payloadBytes});
        else
            handleRefusal(*result, format);
    });
}

void AudioUpload::handleRefusal(const HttpResponse& response, AudioFormat format)
{
    const OrvelServerError error = OrvelServerError::parse(response.status, response.body, m_services.scheduler.now());
    // There is at most one repeat: the flag makes `shouldUseOgg` false, and a refusal of WAV takes
    // the other branch. The flag lives in the shared services, so later uploads start with WAV.
    if (format == AudioFormat::ogg && is<OrvelServerError::UnsupportedAudioFormat>(error)) {
        m_services.serverRejectedOgg = true;
        notify(m_onOggRejected);
        encode();
    } else {
        finish(std::unexpected(error));
    }
}

void AudioUpload::finish(Result result)
{
    // Frees this object's hold on the samples, as the owner may keep a finished upload for long.
    m_samples = {};
    notify(m_completion, std::move(result));
}

} // namespace tavelin
