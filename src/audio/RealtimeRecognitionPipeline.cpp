/*
 * Runs one recognition session at a time over a WebSocket. Samples gather in an inbox under a
 * mutex; a task on the scheduler turns them into 16-bit PCM and sends them in frames, while server
 * events build up the transcript in m_session. finish sends the rest and the closing frame, then
 * waits for the session's end, a failure or a timeout. Callbacks to the owner go through post,
 * which ties them to the session's lifetime, so start and cancel can drop those still queued.
 */
#include "audio/RealtimeRecognitionPipeline.h"

#include "base/Log.h"
#include "base/Text.h"
#include "base/Variant.h"
#include "model/FunctionRequest.h"
#include "model/OrvelLocalStore.h"
#include "model/Wav.h"

namespace tavelin {
namespace {

constexpr Logger log{"RealtimeRecognitionPipeline"};

constexpr std::chrono::seconds handshakeLimit = 5s;
constexpr std::chrono::seconds finishLimit = 5s;
constexpr auto debugEndpointKey = "realtimeAsrDebugEndpoint";

using ErrorKind = RealtimeRecognitionError::Kind;

QStringList listUnlessEmpty(const QString& text)
{
    return text.isEmpty() ? QStringList() : QStringList(text);
}

} // namespace

RealtimeRecognitionPipeline::RealtimeRecognitionPipeline(RecognitionServices& services)
    : m_services(services)
{
}

void RealtimeRecognitionPipeline::start()
{
    // Revoked first, so that callbacks queued by the previous session do not reach the new one.
    m_sessionLifetime.revoke();
    m_session = {};
    collectInbox(); // Without a socket yet, this drops the audio of the previous session.

    const std::optional<HttpRequest> request =
        makeFunctionRequest("realtime-asr", m_services.build, m_services.store, m_services.scheduler.now());
    if (!request) {
        // No finish is pending yet; the stored failure answers the one that comes later.
        failSession(missingConfigurationReason, SpeechRecognitionPipelineError::notReady(missingConfigurationReason));
        return;
    }
    m_session.socket = m_services.webSockets.open({
        .url = realtime::resolveRealtimeEndpoint(request->url, m_services.store.defaults().string(debugEndpointKey)),
        .headers = request->headers,
        .onMessage = [this](const QByteArray& frame) { handleServerEvent(realtime::parseServerEvent(frame)); },
        .onEnded = [this](const TransportError& error) { handleConnectionEnd(error); },
    });
    send(realtime::sessionOpeningFrame);
    m_session.handshakeTimer = m_services.scheduler.after(handshakeLimit, [this] {
        failSession(format("握手超时({}s)", handshakeLimit.count()),
                    RealtimeRecognitionError{ErrorKind::handshakeTimeout});
    });
}

void RealtimeRecognitionPipeline::appendSamples(std::span<const float> samples)
{
    {
        const std::scoped_lock lock(m_inboxMutex);
        m_inbox.insert(m_inbox.end(), samples.begin(), samples.end());
    }
    // Guarded by m_lifetime because start and cancel revoke the session's lifetime on the main
    // thread while this may run on another.
    m_services.scheduler.post(m_lifetime.guard([this] { flushAudio(Flush::wholeFrames); }));
}

void RealtimeRecognitionPipeline::finish(Callback<RecognitionResult> completion)
{
    m_session.pendingFinish = std::move(completion);
    // The cause is tested before the socket, since a cancelled or failed session has no socket
    // either and would be reported as never started.
    if (m_session.cancelled) {
        completePendingFinish(std::unexpected(SpeechRecognitionPipelineError::cancelled()));
    } else if (m_session.failure) {
        completePendingFinish(std::unexpected(*m_session.failure));
    } else if (!m_session.socket) {
        completePendingFinish(std::unexpected(SpeechRecognitionPipelineError::notReady("流式会话未开始")));
    } else {
        // Empties the inbox here and now, so samples whose posted flush has not run yet still
        // precede the closing frame.
        flushAudio(Flush::everything);
        send(realtime::sessionClosingFrame);
        m_session.finishTimer = m_services.scheduler.after(finishLimit, [this] { finishTimedOut(); });
    }
}

void RealtimeRecognitionPipeline::cancel()
{
    // Drops a completion already queued; clearing pendingFinish drops one not yet queued. A later
    // finish reports the cancellation.
    m_sessionLifetime.revoke();
    m_session.cancelled = true;
    m_session.pendingFinish = nullptr;
    disconnect(WebSocketCloseCode::normal);
}

QStringList RealtimeRecognitionPipeline::partialTranscripts() const
{
    return listUnlessEmpty(m_session.completedText + m_session.hypothesis);
}

void RealtimeRecognitionPipeline::collectInbox()
{
    const std::scoped_lock lock(m_inboxMutex);
    // Audio that arrives after session.finished is discarded too.
    if (m_session.socket && !m_session.finished)
        m_session.unsentPcm += pcm16Data(m_inbox, SampleConversion::truncating);
    m_inbox.clear();
}

void RealtimeRecognitionPipeline::flushAudio(Flush flush)
{
    collectInbox();
    QByteArray& pcm = m_session.unsentPcm;
    // With 7,000 bytes waiting, wholeFrames sends two frames of 3,200 and keeps 600; everything
    // sends those 600 as a third.
    const qsizetype shortestFrame = flush == Flush::everything ? 1 : realtime::audioFrameBytes;
    while (m_session.socket && pcm.size() >= shortestFrame) {
        send(realtime::audioFrame(pcm.left(realtime::audioFrameBytes)));
        pcm.remove(0, realtime::audioFrameBytes);
    }
}

// Needs a socket. The handshake counts as done once a frame has gone out or a server event has
// arrived, whichever is first.
void RealtimeRecognitionPipeline::send(QByteArray frame)
{
    m_session.socket->send(std::move(frame), [this](const WebSocketSendResult& result) {
        if (result)
            m_session.handshakeTimer.cancel();
        else
            failSession("发送失败:" + result.error().description, result.error());
    });
}

void RealtimeRecognitionPipeline::handleServerEvent(const realtime::ServerEvent& event)
{
    m_session.handshakeTimer.cancel(); // Even garbage is a sign of life.
    match(
        event, [](realtime::Unrecognized) {},
        [this](const realtime::Hypothesis& hypothesis) {
            // Each guess replaces the one before: with "A" completed, the guesses "B" and "BC" are
            // passed on as "AB" and "ABC".
            m_session.hypothesis = hypothesis.text;
            post([callback = onPartialTranscript, text = m_session.completedText + hypothesis.text] {
                notify(callback, text);
            });
        },
        [this](const realtime::UtteranceCompleted& utterance) {
            m_session.completedText += utterance.transcript;
            // Left in place, the guess would be joined to its own final text, and finishTimedOut
            // would take the utterance as still under way.
            m_session.hypothesis.clear();
        },
        [this](const realtime::ServerError& error) {
            failSession("服务端错误事件:" + error.message,
                        RealtimeRecognitionError{ErrorKind::serverEvent, error.message});
        },
        [this](realtime::SessionFinished) {
            // Marks the coming end of the connection as expected; handleConnectionEnd would
            // otherwise fail the session.
            m_session.finished = true;
            completePendingFinish(listUnlessEmpty(m_session.completedText));
        });
}

void RealtimeRecognitionPipeline::handleConnectionEnd(const TransportError& error)
{
    if (m_session.finished)
        m_session.socket.reset();
    else
        failSession("连接中断:" + error.description, error);
}

void RealtimeRecognitionPipeline::finishTimedOut()
{
    // With an utterance still under way, the completed ones are not all that was said. Failing makes the caller have
    // the whole recording recognised instead of losing its last sentence.
    if (m_session.completedText.isEmpty() || !text::isBlank(m_session.hypothesis)) {
        failSession(format("等待终稿超时({}s)", finishLimit.count()),
                    RealtimeRecognitionError{ErrorKind::finishTimeout});
        return;
    }
    log("等待 session.finished 超时({}s),返回已累积内容({} 字)", finishLimit.count(),
        text::length(m_session.completedText));
    completePendingFinish(QStringList(m_session.completedText));
}

// The exchange leaves pendingFinish empty, so a second call finds no completion to run. The
// completion is queued rather than called, as it may destroy the pipeline.
void RealtimeRecognitionPipeline::completePendingFinish(RecognitionResult result)
{
    m_session.finishTimer.cancel();
    post([completion = std::exchange(m_session.pendingFinish, nullptr), result = std::move(result)] {
        notify(completion, result);
    });
}

void RealtimeRecognitionPipeline::failSession(const QString& reason, const RecognitionError& error)
{
    // Kept for a finish that comes after the failure.
    m_session.failure = error;
    log("流式失败:{}", reason);
    disconnect(WebSocketCloseCode::goingAway);
    // One task for both, so that the notice still comes when the completion destroys the pipeline.
    post([completion = std::exchange(m_session.pendingFinish, nullptr), notice = onDegradationNotice, error] {
        notify(completion, std::unexpected(error));
        notify(notice, "流式识别中断，已切换为标准识别");
    });
}

/// With the socket and the timers gone, nothing is left that could fail the session or complete it a second time.
void RealtimeRecognitionPipeline::disconnect(WebSocketCloseCode code)
{
    // The member is empty before close is called, so anything that close sets off finds no socket.
    if (const auto socket = std::move(m_session.socket))
        socket->close(code);
    m_session.unsentPcm.clear();
    m_session.handshakeTimer.cancel();
    m_session.finishTimer.cancel();
}

void RealtimeRecognitionPipeline::post(Task task)
{
    m_services.scheduler.post(m_sessionLifetime.guard(std::move(task)));
}

} // namespace tavelin
