/*
 * Builds the multipart uploads for the two speech functions. A factory fixes the function name,
 * the timeout and the text fields, and body() later turns those fields and the samples into bytes.
 * The form holds no audio itself, so one form can be encoded again in another format.
 */
#include "audio/UploadForm.h"

#include "audio/OggOpusEncoder.h"
#include "base/Format.h"
#include "base/Text.h"
#include "model/Wav.h"
#include "platform/MultipartFormBody.h"

namespace tavelin {
namespace {

void addUnlessEmpty(UploadForm& form, const QString& name, const std::optional<QString>& value)
{
    // A missing value and an empty one are treated alike: the field is left out, not sent blank.
    if (value && !value->isEmpty())
        form.fields.emplace_back(name, *value);
}

} // namespace

UploadForm UploadForm::recognizeSpeech(std::size_t sampleCount, const QString& interfaceLanguage,
                                       const std::optional<QString>& context)
{
    UploadForm form{"recognize-speech", 20s, {{"languageHint", "auto"}}};
    form.fields.emplace_back("interfaceLanguage", interfaceLanguage);
    // The cast comes before the division to keep the fraction: half of wavSampleRate gives 0.5,
    // not 0.
    form.fields.emplace_back("audioSeconds", fixed(static_cast<double>(sampleCount) / wavSampleRate, 3));
    addUnlessEmpty(form, "asrContext", context);
    return form;
}

UploadForm UploadForm::recognizeAndProcess(const QString& precedingText, const std::optional<QString>& context,
                                           const QByteArray& payload)
{
    UploadForm form{"recognize-and-process", 30s, {{"languageHint", "auto"}}};
    addUnlessEmpty(form, "precedingText", precedingText);
    addUnlessEmpty(form, "asrContext", context);
    // Bytes that are not valid UTF-8 are replaced by an empty JSON object, so the field is present
    // either way.
    form.fields.emplace_back("payload", text::fromUtf8(payload).value_or("{}"));
    return form;
}

QByteArray UploadForm::body(const QByteArray& boundary, std::span<const float> samples, AudioFormat format,
                            const std::stop_token& stop) const
{
    MultipartFormBody form(boundary);
    for (const auto& [name, value] : fields)
        form.appendField(name, value);
    // Empty both when WAV was asked for and when the encoder gave nothing, so one fallback serves
    // both cases.
    if (const auto ogg = format == AudioFormat::ogg ? OggOpusEncoder::encode(samples, stop) : std::nullopt)
        form.appendFile("audio", "segment.ogg", "audio/ogg", *ogg);
    else
        form.appendFile("audio", "segment.wav", "audio/wav", makeWav(samples, SampleConversion::truncating));
    return std::move(form).finalizeBody();
}

} // namespace tavelin
