/*
 * Turns the text events of one web socket into calls on a Transcription, and turns what that
 * reports into events for the client. A frame passes from receive through handle to appendAudio or
 * finish, and results come back through onUtterance and onEnd. Both charge the ledger first and
 * leave the sending to its completion, so words follow their charge. The difference between
 * m_seconds and m_charged is what a settlement still has to count.
 */
#include "tools/backend/SpeechStream.h"

#include "base/Log.h"
#include "base/Text.h"
#include "tools/backend/AudioUpload.h"

namespace tavelin::server {
namespace {

void send(QWebSocket& socket, const json::Value& event)
{
    socket.sendTextMessage(QString::fromUtf8(json::serialize(event)));
}

/// Any event may read or write what was used; the client hears of a failure as of one at the opening.
void refusingOnDatabaseFailure(QWebSocket& socket, const std::function<void()>& work)
{
    try {
        work();
    } catch (const DatabaseError& error) {
        SpeechStream::refuse(socket, error.what());
    }
}

} // namespace

SpeechStream::SpeechStream(QWebSocket& socket, Recognizer& recognizer, UsageLedger& usage, const Caller& caller)
    : QObject(&socket)
    , m_socket(socket)
    , m_usage(usage)
    , m_hold(usage.hold(caller, Resource::asr))
    , m_transcription(recognizer, {}, nullptr)
{
    // Both kinds of frame end in receive. A binary frame that is not valid UTF-8 becomes an empty
    // string there, which handle refuses as malformed.
    connect(&socket, &QWebSocket::textMessageReceived, this, &SpeechStream::receive);
    // Read as the client reads its events, so that nothing it sends goes unanswered.
    connect(&socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray& frame) { receive(text::fromUtf8(frame).value_or(QString())); });
    m_transcription.onUtterance = [this](const QString& words) {
        const json::Value event{{"type", "conversation.item.input_audio_transcription.completed"},
                                {"transcript", words.toStdString()}};
        refusingOnDatabaseFailure(m_socket, [&] {
            // The exchange yields the old m_charged and moves it up to m_seconds: with 5 s
            // received and 3 s charged, this charges 2 s and leaves m_charged at 5. The hold must
            // still be there, so utterances have to come before onEnd, which empties m_hold.
            m_usage.charge(*m_hold, m_seconds - std::exchange(m_charged, m_seconds),
                           m_lifetime.guard([this, event] { send(m_socket, event); }));
        });
    };
    m_transcription.onEnd = [this](const Recognition& outcome) { end(outcome); };
}

SpeechStream::~SpeechStream()
{
    // Empty once end has run, so only a stream that is closed before its end is settled here.
    if (!m_hold)
        return;
    try {
        m_usage.settle(*m_hold, m_seconds - m_charged, {});
    } catch (const DatabaseError& error) {
        // An exception that left the destructor would end the program, so the failure is only
        // logged.
        Logger{"Backend"}("usage was not counted: {}", error.what());
    }
}

void SpeechStream::refuse(QWebSocket& socket, const QString& message)
{
    send(socket, {{"type", "error"}, {"error", {{"message", message.toStdString()}}}});
    socket.close(QWebSocketProtocol::CloseCodePolicyViolated);
}

void SpeechStream::receive(const QString& frame)
{
    refusingOnDatabaseFailure(m_socket, [&] { handle(frame); });
}

void SpeechStream::handle(const QString& frame)
{
    const json::Value event = json::parse(frame.toUtf8()).value_or(json::Value());
    const std::optional<QString> type = json::member<QString>(event, "type");
    const std::optional<QString> audio = json::member<QString>(event, "audio");
    if (type == "session.update")
        send(m_socket, {{"type", "session.updated"}});
    else if (type == "input_audio_buffer.append" && audio)
        appendAudio(*audio);
    else if (type == "session.finish")
        finish();
    else
        refuse(m_socket, "Malformed event.");
}

void SpeechStream::appendAudio(const QString& base64)
{
    // What comes after the end is not heard, and not charged.
    if (!m_isListening)
        return;
    // One invalid character fails the whole frame instead of being skipped. An odd count of bytes,
    // such as 3, would cut a sample in half.
    const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || (*bytes).size() % 2 != 0) {
        refuse(m_socket, "The audio is not base64 of 16-bit samples.");
        return;
    }
    const Pcm samples = pcmFromLittleEndian(*bytes);
    const double seconds = secondsOf(samples);
    if (m_seconds + seconds > AudioUpload::longestSeconds) {
        refuse(m_socket, "audio_too_long");
    } else if (!m_usage.reserve(*m_hold, seconds)) {
        refuse(m_socket, "quota_exceeded");
    } else {
        // Counted only once the reservation has succeeded, and before append, so that an utterance
        // reported from within append is already charged for these samples.
        m_seconds += seconds;
        m_transcription.append(samples);
    }
}

void SpeechStream::finish()
{
    m_isListening = false;
    m_transcription.finish();
}

void SpeechStream::end(const Recognition& outcome)
{
    m_isListening = false;
    // Given up unsettled when recognition failed.
    const std::shared_ptr<UsageLedger::Hold> hold = std::exchange(m_hold, nullptr);
    if (!outcome) {
        refuse(m_socket, outcome.error());
        return;
    }
    refusingOnDatabaseFailure(m_socket, [&] {
        // Only the rest is settled: of 10 s received with 8 s already charged, 2 s.
        m_usage.settle(*hold, m_seconds - m_charged, m_lifetime.guard([this] {
            send(m_socket, {{"type", "session.finished"}});
        }));
    });
}

} // namespace tavelin::server
