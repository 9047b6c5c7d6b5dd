#include "tools/backend/SpeechStream.h"

#include "base/Text.h"
#include "tools/backend/AudioUpload.h"

namespace tavelin::server {
namespace {

void send(QWebSocket& socket, const json::Value& event)
{
    socket.sendTextMessage(QString::fromUtf8(json::serialize(event)));
}

} // namespace

SpeechStream::SpeechStream(QWebSocket& socket, Recognizer& recognizer, UsageLedger& usage, Caller caller)
    : QObject(&socket)
    , m_socket(socket)
    , m_usage(usage)
    , m_caller(std::move(caller))
    , m_transcription(recognizer, {}, nullptr)
{
    connect(&socket, &QWebSocket::textMessageReceived, this, &SpeechStream::receive);
    // Read as the client reads its events, so that nothing it sends goes unanswered.
    connect(&socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray& frame) { receive(text::fromUtf8(frame).value_or(QString())); });
    m_transcription.onUtterance = [this](const QString& words) {
        send(m_socket,
             {{"type", "conversation.item.input_audio_transcription.completed"}, {"transcript", words.toStdString()}});
    };
    m_transcription.onEnd = [this](const Recognition& outcome) { end(outcome); };
}

void SpeechStream::refuse(QWebSocket& socket, const QString& message)
{
    send(socket, {{"type", "error"}, {"error", {{"message", message.toStdString()}}}});
    socket.close(QWebSocketProtocol::CloseCodePolicyViolated);
}

void SpeechStream::receive(const QString& frame)
{
    const json::Value event = json::parse(frame.toUtf8()).value_or(json::Value());
    const std::optional<QString> type = json::member<QString>(event, "type");
    const std::optional<QString> audio = json::member<QString>(event, "audio");
    if (type == "session.update")
        send(m_socket, {{"type", "session.updated"}});
    else if (type == "input_audio_buffer.append" && audio)
        appendAudio(*audio);
    else if (type == "session.finish")
        m_transcription.finish();
    else
        refuse(m_socket, "Malformed event.");
}

void SpeechStream::appendAudio(const QString& base64)
{
    const auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const Pcm samples = pcmFromLittleEndian(*bytes);
    m_seconds += secondsOf(samples);
    if (!bytes || (*bytes).size() % 2 != 0)
        refuse(m_socket, "The audio is not base64 of 16-bit samples.");
    else if (m_seconds > AudioUpload::longestSeconds)
        refuse(m_socket, "audio_too_long");
    else
        m_transcription.append(samples);
}

void SpeechStream::end(const Recognition& outcome)
{
    if (!outcome) {
        refuse(m_socket, outcome.error());
        return;
    }
    m_usage.charge(m_caller, Resource::asr, m_seconds);
    send(m_socket, {{"type", "session.finished"}});
}

} // namespace tavelin::server
