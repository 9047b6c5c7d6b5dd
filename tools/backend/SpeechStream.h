// The server's side of streaming recognition.
#pragma once

#include "tools/backend/Transcription.h"
#include "tools/backend/UsageLedger.h"

#include <QWebSocket>

namespace tavelin::server {

/// Lives as long as its socket. Holds the seconds of speech as they come, and is charged for what it received before it
/// tells the words of an utterance and when it ends, unless recognition failed: a client that leaves early has had the
/// words of what it sent.
class SpeechStream final : public QObject {
public:
    SpeechStream(QWebSocket& socket, Recognizer& recognizer, UsageLedger& usage, const Caller& caller);
    ~SpeechStream() override;

    /// Tells the client why, and closes.
    static void refuse(QWebSocket& socket, const QString& message);

private:
    void receive(const QString& frame);
    void handle(const QString& frame);
    void appendAudio(const QString& base64);
    void finish();
    void end(const Recognition& outcome);

    QWebSocket& m_socket;
    UsageLedger& m_usage;
    /// Until it is settled or given up.
    std::shared_ptr<UsageLedger::Hold> m_hold;
    Transcription m_transcription;
    /// Received, and of those charged.
    double m_seconds = 0;
    double m_charged = 0;
    bool m_isListening = true;
    Lifetime m_lifetime;
};

} // namespace tavelin::server
