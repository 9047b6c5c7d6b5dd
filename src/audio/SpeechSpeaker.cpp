/*
 * Speaks one text at a time: synthesis runs on a background queue, and its guarded result handler
 * starts the playback. A new text ends the playback, the pending result and the synthesis before
 * it.
 */
#include "audio/SpeechSpeaker.h"

#include <algorithm>

namespace tavelin {

std::optional<QString> detectSpeechLanguage(QStringView text)
{
    // Both ranges lie outside the surrogates, so counting UTF-16 units counts scalars.
    const auto ascii = std::ranges::count_if(text, [](QChar unit) { return unit <= u'\x7F'; });
    const auto chinese = std::ranges::count_if(text, [](QChar unit) { return unit >= u'\u4E00' && unit <= u'\u9FFF'; });
    // Spaces and digits count as ASCII: "AI 很好" has 3 against 2 and is taken as English, as is a
    // tie.
    if (chinese > ascii)
        return "zh-CN";
    if (ascii > 0)
        return "en-US";
    return std::nullopt;
}

SpeechSpeaker::SpeechSpeaker(SpeechSynthesizer& synthesizer, SoundServer& server, Scheduler& scheduler)
    : m_synthesizer(synthesizer)
    , m_server(server)
    , m_scheduler(scheduler)
{
}

SpeechSpeaker::~SpeechSpeaker()
{
    m_synthesis.request_stop();
}

void SpeechSpeaker::speak(const QString& text)
{
    // Blank text returns before anything is cancelled, so speech under way goes on.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;

    m_playback.cancel();
    m_utterance.revoke();
    // A fresh stop source takes over, because the old one stays stopped for good.
    std::exchange(m_synthesis, {}).request_stop();

    runInBackground(
        m_queue, m_scheduler,
        [&synthesizer = m_synthesizer, trimmed, stop = m_synthesis.get_token()] {
            return synthesizer.synthesize(trimmed, detectSpeechLanguage(trimmed), stop);
        },
        m_utterance.guard([this](std::optional<Sound> speech) {
            if (speech)
                m_playback = m_server.play(std::move(*speech));
        }));
}

} // namespace tavelin
