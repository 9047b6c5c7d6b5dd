/*
 * Turns samples into utterances, asks the recogniser for each, and tells the texts in spoken order
 * whatever order the answers come in. Each utterance takes a slot at the back of a queue before it
 * is sent, and its answer fills that slot. Telling goes on from the front only as far as the slots
 * are filled, so a slow answer holds back those behind it.
 */
#include "tools/backend/Transcription.h"

namespace tavelin::server {
namespace {

/// Chinese and Japanese, with their punctuation, are written without spaces.
bool needsSpaceBetween(QChar before, QChar after)
{
    const auto isUnspaced = [](QChar unit) {
        return (unit >= u'\u3000' && unit <= u'\u9FFF') || (unit >= u'\uFF00' && unit <= u'\uFFEF');
    };
    return !isUnspaced(before) && !isUnspaced(after);
}

} // namespace

Transcription::Transcription(Recognizer& recognizer, QString hints, QObject* parent)
    : QObject(parent)
    , m_recognizer(recognizer)
    , m_hints(std::move(hints))
{
}

void Transcription::append(std::span<const qint16> samples)
{
    if (!m_isFinishing && !m_hasEnded)
        recognize(m_cutter.append(samples));
}

void Transcription::finish()
{
    if (m_hasEnded)
        return;
    m_isFinishing = true;
    recognize(m_cutter.finish());
    // Were every slot told already, no further answer would come to trigger the end, so it is
    // looked for here too.
    tellWhatIsReady();
}

void Transcription::recognize(std::vector<Pcm> utterances)
{
    for (Pcm& utterance : utterances) {
        // A deque keeps its elements in place, and this one leaves only after it was filled.
        std::optional<Recognition>& slot = m_untold.emplace_back();
        m_recognizer.recognize(std::move(utterance), m_hints, m_lifetime.guard([this, &slot](const Recognition& words) {
            slot = words;
            tellWhatIsReady();
        }));
    }
}

void Transcription::tellWhatIsReady()
{
    for (; !m_untold.empty() && m_untold.front(); m_untold.pop_front()) {
        const Recognition& recognition = *m_untold.front();
        if (!recognition) {
            end(recognition);
            return;
        }
        QString words = recognition->trimmed();
        if (words.isEmpty())
            continue;
        // After "Hello", "world" is told as " world"; between two Chinese characters nothing is
        // added.
        if (!m_text.isEmpty() && needsSpaceBetween(m_text.back(), words.front()))
            words.prepend(u' ');
        m_text += words;
        notify(onUtterance, words);
    }
    if (m_isFinishing && m_untold.empty())
        end(m_text);
}

void Transcription::end(const Recognition& outcome)
{
    m_hasEnded = true;
    // Answers still on their way would write to slots of a transcription that has ended.
    m_lifetime.revoke();
    notify(onEnd, outcome);
}

} // namespace tavelin::server
