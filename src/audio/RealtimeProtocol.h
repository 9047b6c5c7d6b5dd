// The frames of the streaming recognition function: compact JSON both ways, the audio as base64 of 16-bit PCM.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace tavelin::realtime {

/// 100 ms. Only the last audio frame of a session may be shorter.
inline constexpr qsizetype audioFrameBytes = 3'200;

inline constexpr auto sessionOpeningFrame = R"({"type":"session.update","session":{}})";
inline constexpr auto sessionClosingFrame = R"({"type":"session.finish"})";
QByteArray audioFrame(const QByteArray& pcm);

/// The running guess at the current utterance.
struct Hypothesis {
    QString text;
};
struct UtteranceCompleted {
    QString transcript;
};
struct ServerError {
    QString message;
};
struct SessionFinished {};
/// Anything else, garbage included.
struct Unrecognized {};

using ServerEvent = std::variant<Unrecognized, Hypothesis, UtteranceCompleted, ServerError, SessionFinished>;

ServerEvent parseServerEvent(const QByteArray& frame);

/// The debug endpoint when it is a wss address, else the WebSocket form of the function's address.
QUrl resolveRealtimeEndpoint(QUrl functionURL, const std::optional<QString>& debugEndpoint);

} // namespace tavelin::realtime
