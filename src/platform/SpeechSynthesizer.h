// Turns text into speech.
#pragma once

#include "platform/SoundServer.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace tavelin {

class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;

    /// Blocks, so it belongs on a worker thread. The language is a tag such as "zh-CN"; without one, or without a voice
    /// for it, the default voice speaks. Nothing when synthesis failed or was stopped.
    virtual std::optional<Sound> synthesize(const QString& text, const std::optional<QString>& language,
                                            std::stop_token stop) = 0;
};

} // namespace tavelin
