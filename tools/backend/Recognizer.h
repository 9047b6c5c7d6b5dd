// Turns one utterance into its words.
#pragma once

#include "base/Callback.h"
#include "tools/backend/Pcm.h"

#include <QString>

#include <expected>

namespace tavelin::server {

/// The words, or why there are none.
using Recognition = std::expected<QString, QString>;

class Recognizer {
public:
    virtual ~Recognizer() = default;

    virtual QString name() const = 0;
    /// The hints name terms that the speaker may use. Completions are queued on the main thread, in any order.
    virtual void recognize(Pcm utterance, const QString& hints, Callback<Recognition> completion) = 0;
};

} // namespace tavelin::server
