// Reads a text aloud, in a voice chosen from the text itself.
#pragma once

#include "base/SerialQueue.h"
#include "platform/SoundServer.h"
#include "platform/SpeechSynthesizer.h"

#include <optional>
#include <stop_token>

namespace tavelin {

/// "zh-CN" for mostly Chinese, "en-US" when there is ASCII, else nothing.
std::optional<QString> detectSpeechLanguage(QStringView text);

class SpeechSpeaker {
public:
    SpeechSpeaker(SpeechSynthesizer& synthesizer, SoundServer& server, Scheduler& scheduler);
    ~SpeechSpeaker();

    /// Returns at once and interrupts what is being spoken. A blank text changes nothing.
    void speak(const QString& text);

private:
    SpeechSynthesizer& m_synthesizer;
    SoundServer& m_server;
    Scheduler& m_scheduler;
    Cancellable m_playback;
    std::stop_source m_synthesis;
    Lifetime m_utterance;
    SerialQueue m_queue{"com.orvel.speech"};
};

} // namespace tavelin
