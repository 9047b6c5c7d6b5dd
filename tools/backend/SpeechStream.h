// The server's side of streaming recognition.
#pragma once

#include "tools/backend/Transcription.h"
#include "tools/backend/UsageLedger.h"

#include <QWebSocket>

namespace tavelin::server {

/// Lives as long as its socket.
class SpeechStream final : public QObject {
public:
    SpeechStream(QWebSocket& socket, Recognizer& recognizer, UsageLedger& usage, Caller caller);

    /// Tells the client why, and closes.
    static void refuse(QWebSocket& socket, const QString& message);

private:
    void receive(const QString& frame);
    void appendAudio(const QString& base64);
    void end(const Recognition& outcome);

    QWebSocket& m_socket;
    UsageLedger& m_usage;
    Caller m_caller;
    Transcription m_transcription;
    double m_seconds = 0;
};

} // namespace tavelin::server
