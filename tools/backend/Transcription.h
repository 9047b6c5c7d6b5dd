// One recording on its way to text: cut into utterances, recognised side by side, and told in spoken order.
#pragma once

#include "tools/backend/Recognizer.h"
#include "tools/backend/UtteranceCutter.h"

#include <QObject>

#include <deque>
#include <optional>

namespace tavelin::server {

class Transcription final : public QObject {
public:
    Transcription(Recognizer& recognizer, QString hints, QObject* parent);

    void append(std::span<const qint16> samples);
    void finish();

    /// Each text begins with the space, if any, that parts it from the one before.
    Callback<const QString&> onUtterance;
    /// Called once: with the whole text after `finish`, or with the first failure.
    Callback<const Recognition&> onEnd;

private:
    void recognize(std::vector<Pcm> utterances);
    void tellWhatIsReady();
    void end(const Recognition& outcome);

    Recognizer& m_recognizer;
    QString m_hints;
    UtteranceCutter m_cutter;
    std::deque<std::optional<Recognition>> m_untold;
    QString m_text;
    bool m_isFinishing = false;
    bool m_hasEnded = false;
    Lifetime m_lifetime;
};

} // namespace tavelin::server
