// Speech synthesis by eSpeak NG, which is started on first use.
#pragma once

#include "platform/SpeechSynthesizer.h"

namespace tavelin {

/// The library's state belongs to the process, so there may be only one of these, used by one thread at a time.
class EspeakSynthesizer final : public SpeechSynthesizer {
public:
    std::optional<Sound> synthesize(const QString& text, const std::optional<QString>& language,
                                    std::stop_token stop) override;
};

} // namespace tavelin
