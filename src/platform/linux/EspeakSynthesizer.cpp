/*
 * Turns text into float samples with eSpeak NG in one blocking call. The voice and the callback
 * are set in the library's global state just before each synthesis; the callback then gathers the
 * samples piece by piece and passes on a request to stop.
 */
#include "platform/linux/EspeakSynthesizer.h"

#include "base/Log.h"

#include <espeak-ng/espeak_ng.h>

#include <span>

namespace tavelin {
namespace {

constexpr Logger log{"SpeechSynthesizer"};

struct Synthesis {
    Sound sound;
    std::stop_token stop;
};

int collectSamples(short* samples, int count, espeak_EVENT* events)
{
    // Dividing by 32768 maps 16-bit samples to -1 up to just under 1: -32768 gives -1, 16384 gives
    // 0.5.
    constexpr float fullScale = 32'768;
    auto& synthesis = *static_cast<Synthesis*>(events->user_data);
    // The library marks the end of the text with a call that has no samples.
    if (samples) {
        for (const short sample : std::span(samples, static_cast<std::size_t>(count)))
            synthesis.sound.samples.push_back(sample / fullScale);
    }
    // Anything but zero makes the library abandon the synthesis.
    return synthesis.stop.stop_requested() ? 1 : 0;
}

/// The sample rate, which is not positive when the library could not start.
int startLibrary()
{
    // Being static, this runs once; a failed start is remembered too and not tried again.
    static const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    return sampleRate;
}

bool selectVoice(const std::optional<QString>& language)
{
    // The plain Mandarin voice reads its own pinyin as if it were English.
    const QByteArray voice = language == "zh-CN" ? "cmn-latn-pinyin" : language.value_or(QString()).toLower().toUtf8();
    // A missing language, or one without a voice, falls through to the default voice.
    return (!voice.isEmpty() && espeak_SetVoiceByName(voice.constData()) == EE_OK)
        || espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) == EE_OK;
}

} // namespace

std::optional<Sound> EspeakSynthesizer::synthesize(const QString& text, const std::optional<QString>& language,
                                                   std::stop_token stop)
{
    const int sampleRate = startLibrary();
    if (sampleRate <= 0 || !selectVoice(language)) {
        log("no voice could be loaded");
        return std::nullopt;
    }
    Synthesis synthesis{{.sampleRate = sampleRate}, stop};
    const QByteArray utf8 = text.toUtf8();
    espeak_SetSynthCallback(collectSamples);
    // The size counts the terminating zero. The last argument comes back to the callback as the
    // `user_data` of its events.
    const espeak_ERROR status = espeak_Synth(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &synthesis);
    // What was gathered before a stop is dropped, not returned as a shortened sound.
    if (status != EE_OK || stop.stop_requested())
        return std::nullopt;
    return std::move(synthesis.sound);
}

} // namespace tavelin
