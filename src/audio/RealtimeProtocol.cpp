/*
 * Translates between JSON frames and the types of the streaming session, and picks the address to
 * connect to. A frame that is not JSON, or whose type is not known, is not a failure but comes out
 * as Unrecognized. The functions keep no state.
 */
#include "audio/RealtimeProtocol.h"

#include "base/Json.h"
#include "model/OrvelServiceError.h"

namespace tavelin::realtime {
namespace {

QString textMember(const json::Value& object, const char* key)
{
    return json::member<QString>(object, key).value_or(QString());
}

// The nested message comes first, then one at the top level, then the whole frame.
QString errorMessage(const json::Value& event, const QByteArray& frame)
{
    if (const auto error = event.find("error"); error != event.end()) {
        if (const auto message = json::member<QString>(*error, "message"))
            return serverQuote(*message);
    }
    return serverQuote(json::member<QString>(event, "message").value_or(QString::fromUtf8(frame)));
}

} // namespace

QByteArray audioFrame(const QByteArray& pcm)
{
    // Base64 holds no character that JSON would escape, so plain joining is enough.
    return R"({"type":"input_audio_buffer.append","audio":")" + pcm.toBase64() + R"("})";
}

ServerEvent parseServerEvent(const QByteArray& frame)
{
    const json::Decoded<json::Value> event = json::parse(frame);
    const QString type = event ? textMember(*event, "type") : QString();
    if (type == "conversation.item.input_audio_transcription.text")
        return Hypothesis{textMember(*event, "text") + textMember(*event, "stash")};
    if (type == "conversation.item.input_audio_transcription.completed")
        return UtteranceCompleted{textMember(*event, "transcript")};
    // An unparsed frame has an empty type and cannot get in here, which the dereference relies on.
    if (type.contains("error"))
        return ServerError{errorMessage(*event, frame)};
    if (type == "session.finished")
        return SessionFinished{};
    return Unrecognized{};
}

QUrl resolveRealtimeEndpoint(QUrl functionURL, const std::optional<QString>& debugEndpoint)
{
    // An absent debug endpoint gives an invalid URL and falls through to the function's address.
    if (const QUrl url(debugEndpoint.value_or(QString()), QUrl::StrictMode); url.isValid() && url.scheme() == "wss")
        return url;
    functionURL.setScheme(functionURL.scheme() == "http" ? "ws" : "wss");
    return functionURL;
}

} // namespace tavelin::realtime
