// A synthesiser that notes what it was asked to say, and answers with one sample for each UTF-16 unit.
#pragma once

#include "platform/SpeechSynthesizer.h"

#include <mutex>

namespace tavelin::test {

class FakeSpeechSynthesizer final : public SpeechSynthesizer {
public:
    struct Utterance {
        QString text;
        std::optional<QString> language;

        bool operator==(const Utterance&) const = default;
    };

    std::optional<Sound> synthesize(const QString& text, const std::optional<QString>& language,
                                    std::stop_token) override
    {
        const std::scoped_lock lock(m_mutex);
        m_utterances.push_back({text, language});
        return Sound{std::vector<float>(static_cast<std::size_t>(text.size())), 22'050};
    }

    std::vector<Utterance> utterances() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_utterances;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Utterance> m_utterances;
};

} // namespace tavelin::test
