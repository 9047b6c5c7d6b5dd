/*
 * Gives each recognition failure a description: the two pipeline error types pick theirs by kind,
 * and the free errorDescription sends each alternative of the variant to its own source of text.
 */
#include "audio/RecognitionError.h"

#include "base/Variant.h"

namespace tavelin {

QString SpeechRecognitionPipelineError::errorDescription() const
{
    // A kind without a case would fall through to std::unreachable, which is undefined behaviour,
    // so a new kind needs a case here.
    switch (kind) {
    case Kind::notReady: return "语音模型未就绪：" + detail.value_or(QString());
    case Kind::allSegmentsFailed: return detail ? "所有片段转写失败：" + *detail : "所有片段转写失败";
    case Kind::cancelled: return "已取消";
    }
    std::unreachable();
}

QString RealtimeRecognitionError::errorDescription() const
{
    switch (kind) {
    case Kind::serverEvent: return "流式识别服务端错误:" + message;
    case Kind::finishTimeout: return "流式识别等待终稿超时";
    case Kind::handshakeTimeout: return "流式识别连接握手超时";
    }
    std::unreachable();
}

QString errorDescription(const RecognitionError& error)
{
    // A new alternative in RecognitionError needs a handler here.
    return match(
        error, [](const SpeechRecognitionPipelineError& pipeline) { return pipeline.errorDescription(); },
        [](const RealtimeRecognitionError& realtime) { return realtime.errorDescription(); },
        [](const OrvelServerError& server) { return server.description(); },
        [](const TransportError& transport) { return transport.description; },
        [](const DecodingError& decoding) { return decoding.description; });
}

} // namespace tavelin
