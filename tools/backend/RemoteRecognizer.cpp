/*
 * Sends an utterance to the engine as a WAV file in a multipart form, and takes the words from the
 * "text" member of its JSON answer. A failed request and an answer without that member both reach
 * the completion as a reason.
 */
#include "tools/backend/RemoteRecognizer.h"

#include "base/Uuid.h"
#include "model/Wav.h"
#include "platform/MultipartFormBody.h"

namespace tavelin::server {
namespace {

QByteArray wavOf(const Pcm& utterance)
{
    std::vector<float> samples(utterance.size());
    // Scales 16-bit samples to floats, so that 32767 becomes 1.0; the parameter is a float to keep
    // the division from being one of integers.
    std::ranges::transform(utterance, samples.begin(), [](float sample) { return sample / 32767; });
    return makeWav(samples, SampleConversion::rounding);
}

} // namespace

RemoteRecognizer::RemoteRecognizer(URLSession& session, RemoteEngine engine)
    : m_session(session)
    , m_engine(std::move(engine))
{
}

void RemoteRecognizer::recognize(Pcm utterance, const QString& hints, Callback<Recognition> completion)
{
    // The form and the content type must carry the same boundary, or the server could not split
    // the body.
    const QByteArray boundary = uuidText(QUuid::createUuid()).toLatin1();
    MultipartFormBody form(boundary);
    form.appendField("model", m_engine.model);
    // The field is left out when there are no hints.
    if (!hints.isEmpty())
        form.appendField("prompt", hints);
    form.appendFile("file", "utterance.wav", "audio/wav", wavOf(utterance));

    m_engine.post(m_session, "audio/transcriptions", MultipartFormBody::contentType(boundary),
                  std::move(form).finalizeBody(),
                  [completion = std::move(completion)](const json::Decoded<json::Value>& answer) {
                      if (!answer)
                          completion(std::unexpected(answer.error()));
                      else if (const auto words = json::member<QString>(*answer, "text"))
                          completion(*words);
                      else
                          completion(std::unexpected(QString("The engine's answer holds no text.")));
                  });
}

} // namespace tavelin::server
