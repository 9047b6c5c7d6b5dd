// Recognition by a server that speaks "/v1/audio/transcriptions".
#pragma once

#include "tools/backend/Recognizer.h"
#include "tools/backend/RemoteEngine.h"

namespace tavelin::server {

class RemoteRecognizer final : public Recognizer {
public:
    // Takes the engine over, but only refers to the session, which must outlive this object.
    RemoteRecognizer(URLSession& session, RemoteEngine engine);

    // The model's name as configured, the same that each request asks for.
    QString name() const override { return m_engine.model; }
    void recognize(Pcm utterance, const QString& hints, Callback<Recognition> completion) override;

private:
    URLSession& m_session;
    RemoteEngine m_engine;
};

} // namespace tavelin::server
