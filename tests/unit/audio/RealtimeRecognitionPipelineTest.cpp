/*
 * Runs a streaming recognition session against a fake WebSocket and a clock that the test
 * advances. Samples go in from the test or a capture thread and leave as base64 JSON frames; the
 * test plays the server's events, and the texts come back through partial transcripts and the
 * completion of finish(). A stream that breaks also raises a degradation notice. start() opens a
 * fresh connection each time, so one fixture can run through a whole table of cases.
 */
#include "audio/RealtimeRecognitionPipeline.h"

#include "unit/audio/RecognitionFixture.h"

#include <thread>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Connection = FakeWebSocketSession::Connection;

constexpr auto finished = R"({"type":"session.finished"})";
constexpr auto degradation = "流式识别中断，已切换为标准识别";

// The members are spliced in as raw JSON so that a test can leave one out or give it the wrong
// type.
QByteArray hypothesis(const QByteArray& members)
{
    return R"({"type":"conversation.item.input_audio_transcription.text",)" + members + "}";
}

QByteArray completed(const QByteArray& transcript)
{
    return R"({"type":"conversation.item.input_audio_transcription.completed","transcript":")" + transcript + "\"}";
}

QByteArray audioFrame(const QByteArray& pcm)
{
    return R"({"type":"input_audio_buffer.append","audio":")" + pcm.toBase64() + "\"}";
}

struct RealtimeRecognition : RecognitionFixture {
    RealtimeRecognitionPipeline pipeline{services};
    QStringList notices;

    RealtimeRecognition()
    {
        pipeline.onDegradationNotice = [this](const QString& text) { notices.append(text); };
    }

    // Clears what earlier sessions reported, so that a loop can check each session alone. The new
    // connection is the last in the list, and the older ones stay there for inspection.
    Connection& start()
    {
        results.clear();
        notices.clear();
        pipeline.start();
        return sockets.connections.back();
    }
};

TEST_F(RealtimeRecognition, ConnectsToTheFunctionUnlessASecureDebugEndpointIsSet)
{
    const WebSocketRequest& request = start().request;
    EXPECT_EQ(request.headers,
              (HttpHeaders{{"apikey", "public-key"}, {"X-Tavelin-Install-ID", store.installID().toUtf8()}}));

    const QString usual = "wss://api.tavelin.app/functions/v1/realtime-asr";
    // The setting is read at each start(). It counts only if it is a valid URL with the wss scheme
    // in any letter case; anything else falls back to the usual address.
    const std::map<QString, QString> endpoints{{"", usual},
                                               {"ws://debug.local/asr", usual},
                                               {"https://debug.local/asr", usual},
                                               {"wss://[broken", usual},
                                               {"WSS://debug.local/asr?v=2", "wss://debug.local/asr?v=2"}};
    for (const auto& [setting, expected] : endpoints) {
        defaults.setString("realtimeAsrDebugEndpoint", setting);
        EXPECT_EQ(start().request.url.toString(), expected) << setting;
    }
    // Starting again closes the stream that was still open.
    EXPECT_EQ(sockets.connections.front().closeCode, WebSocketCloseCode::goingAway);
}

TEST_F(RealtimeRecognition, SendsWholeFramesAtOnceAndTheRestBeforeTheClosingFrame)
{
    Connection& server = start();
    std::vector<float> block;
    for (int count = 0; count < 250; ++count)
        block.insert(block.end(), {0.5F, -1.0F, 1.2F, -0.25F});
    // Samples are clamped, scaled by 32767, truncated towards zero and written as little-endian 16
    // bits: 0.5 gives 16383 (FF3F), -1.0 gives -32767 (0180), 1.2 gives 32767 (FF7F) and -0.25
    // gives -8191 (01E0).
    const QByteArray pattern = QByteArray::fromHex("FF3F0180FF7F01E0");

    // A frame holds 1'600 samples. The first 1'000 are not enough, so just the session update has
    // been sent; the second 1'000 complete one frame and leave 400 over.
    pipeline.appendSamples(block);
    settle();
    EXPECT_EQ(server.sent.size(), 1);
    pipeline.appendSamples(block);
    settle();
    EXPECT_EQ(server.sent.size(), 2);

    // These samples come from another thread and are not yet processed when finish() is called,
    // yet they must go out before the closing frame: 400 + 400 = 800 samples, or 200 patterns.
    std::jthread([&] { pipeline.appendSamples(std::span(block).first(400)); }).join();
    pipeline.finish(collect());
    settle();
    EXPECT_THAT(server.sent,
                ElementsAre(R"({"type":"session.update","session":{}})", audioFrame(pattern.repeated(400)),
                            audioFrame(pattern.repeated(200)), R"({"type":"session.finish"})"));
}

TEST_F(RealtimeRecognition, LosesNoSampleThatTheCaptureThreadAppendsWhileItSends)
{
    Connection& server = start();
    std::jthread capture([&] {
        for (int count = 0; count < 500; ++count)
            pipeline.appendSamples(std::vector(320, 0.0F));
    });
    // 500 blocks of 320 samples make exactly 100 frames of 1'600, and the session update is the
    // one message more.
    ASSERT_TRUE(waitUntil([&] { return server.sent.size() == 101; }));
    EXPECT_EQ(server.sent.count(audioFrame(QByteArray(3'200, '\0'))), 100);
}

TEST_F(RealtimeRecognition, ComposesPartialTextsAndDeliversTheCompletedOnes)
{
    QStringList partials;
    pipeline.onPartialTranscript = [&](const QString& text) { partials.append(text); };
    Connection& server = start();
    // The stash is not a string and is ignored, while the text beside it still counts. The
    // completed text then replaces this hypothesis.
    server.receive(hypothesis(R"("text":"你好","stash":7)"));
    server.receive(completed("你好。"));
    EXPECT_THAT(pipeline.partialTranscripts(), ElementsAre("你好。"));
    // Unreadable or unknown events are skipped without ending the session. Event types are
    // case-sensitive, so "ERROR" is not an error.
    for (const char* garbage : {"\xFF\xFE", "", "[]", "7", "{", R"({"type":5})", R"({"type":"ERROR"})"})
        server.receive(garbage);
    server.receive(hypothesis(R"("text":"今天","stash":"天气")"));
    EXPECT_THAT(pipeline.partialTranscripts(), ElementsAre("你好。今天天气"));

    pipeline.finish(collect());
    // Once the server says it has finished, the open hypothesis is dropped and the completed text
    // alone is delivered. The repeated event, the closed connection and the passing minute must
    // not produce a second result.
    server.receive(finished);
    server.receive(finished);
    server.end();
    scheduler.advance(60s);
    EXPECT_THAT(outcomes(), ElementsAre("你好。"));
    EXPECT_THAT(partials, ElementsAre("你好", "你好。今天天气"));
    EXPECT_THAT(notices, IsEmpty());

    Connection& silent = start();
    pipeline.finish(collect());
    silent.receive(finished);
    settle();
    // A session in which nothing was said succeeds with an empty list; it is not an error.
    EXPECT_THAT(results, ElementsAre(QStringList()));
}

TEST_F(RealtimeRecognition, EveryFailureClosesTheStreamAndIsReportedOnce)
{
    const auto receiving = [](QByteArray frame) { return [=](Connection& server) { server.receive(frame); }; };
    // For server errors the description is the message inside the error object, else the outer
    // message, else the whole frame, and it is cut to 200 characters.
    const std::vector<std::pair<Callback<Connection&>, QString>> failures{
        {[&](Connection&) { scheduler.advance(5s); }, "流式识别连接握手超时"},
        {&Connection::end, "connection lost"},
        {[](Connection& server) { server.confirmSends(std::unexpected(TransportError{.description = "broken pipe"})); },
         "broken pipe"},
        {receiving(R"({"type":"session.error","error":{"message":"quota"},"message":"x"})"),
         "流式识别服务端错误:quota"},
        {receiving(R"({"type":"error","error":"x","message":"busy"})"), "流式识别服务端错误:busy"},
        {receiving(R"({"type":"error","error":"x"})"), R"(流式识别服务端错误:{"type":"error","error":"x"})"},
        {receiving(R"({"type":"error","message":")" + QString("错").repeated(250).toUtf8() + R"("})"),
         "流式识别服务端错误:" + QString("错").repeated(200)},
    };
    // Each failure is tried before and after finish(). One that comes first has to be kept until
    // finish() asks for it.
    for (const bool finishesFirst : {false, true}) {
        for (const auto& [provoke, description] : failures) {
            Connection& server = start();
            if (finishesFirst)
                pipeline.finish(collect());
            provoke(server);
            const qsizetype sent = server.sent.size();
            // Two frames' worth of samples, which would show up in the sent messages if the dead
            // stream still took audio.
            pipeline.appendSamples(std::vector(3'200, 0.0F));
            if (!finishesFirst)
                pipeline.finish(collect());
            scheduler.advance(60s);

            EXPECT_THAT(outcomes(), ElementsAre("error: " + description));
            EXPECT_THAT(notices, ElementsAre(degradation));
            EXPECT_EQ(server.closeCode, WebSocketCloseCode::goingAway);
            EXPECT_EQ(server.sent.size(), sent);
        }
    }
}

// When the final event stays away, the session succeeds if some text was completed and no
// non-empty hypothesis is left open. A stash alone is enough to count as open.
TEST_F(RealtimeRecognition, AStallAtTheEndSucceedsOnlyWhenNothingSaidWouldBeLost)
{
    const QString timedOut = "error: 流式识别等待终稿超时";
    const std::vector<std::pair<QByteArrayList, QString>> stalls{
        {{}, timedOut},
        {{hypothesis(R"("text":"One")")}, timedOut},
        {{completed("One."), hypothesis(R"("stash":"Two")")}, timedOut},
        {{completed("One."), hypothesis(R"("text":"Two")"), completed("Two.")}, "One.Two."},
        {{completed("One."), hypothesis(R"("text":"")")}, "One."},
        {{completed("One."), finished}, "One."},
    };
    for (const auto& [events, expected] : stalls) {
        Connection& server = start();
        // A confirmed send ends the handshake timeout; otherwise the 20 seconds below would
        // already fail the session.
        server.confirmSends();
        scheduler.advance(20s);
        for (const QByteArray& event : events)
            server.receive(event);
        pipeline.finish(collect());
        // The wait lasts 5 s from finish(), even where the finished event came earlier, and a
        // finished event after that changes nothing.
        scheduler.advance(4.9s);
        EXPECT_THAT(outcomes(), IsEmpty());
        scheduler.advance(0.1s);
        server.receive(finished);
        EXPECT_THAT(outcomes(), ElementsAre(expected));
        EXPECT_EQ(notices.size(), expected == timedOut ? 1 : 0);
    }
}

TEST_F(RealtimeRecognition, FinishingWithoutAStreamFailsAtOnce)
{
    const QString notStarted = "error: 语音模型未就绪：流式会话未开始";
    pipeline.finish(collect());
    EXPECT_THAT(outcomes(), ElementsAre(notStarted));

    Connection& closedEarly = start();
    // A stream that the server finished and closed before finish() counts as no stream at all,
    // without a notice.
    closedEarly.receive(finished);
    closedEarly.end();
    pipeline.finish(collect());
    EXPECT_THAT(outcomes(), ElementsAre(notStarted));

    Connection& cancelled = start();
    pipeline.finish(collect());
    pipeline.cancel();
    // The calls before and after cancel() give one result between them. Cancelling is no
    // degradation: the close code is normal and no notice appears.
    pipeline.finish(collect());
    scheduler.advance(60s);
    EXPECT_THAT(outcomes(), ElementsAre("error: 已取消"));
    EXPECT_EQ(cancelled.closeCode, WebSocketCloseCode::normal);
    EXPECT_THAT(notices, IsEmpty());

    build = {};
    start();
    pipeline.finish(collect());
    EXPECT_THAT(outcomes(), ElementsAre("error: 语音模型未就绪：缺少云端配置"));
    EXPECT_THAT(notices, ElementsAre(degradation));
}

TEST_F(RealtimeRecognition, TheCompletionMayDestroyThePipeline)
{
    auto owned = std::make_unique<RealtimeRecognitionPipeline>(services);
    owned->onDegradationNotice = pipeline.onDegradationNotice;
    owned->start();
    // The completion destroys its own pipeline, which therefore must not touch its members after
    // calling it.
    owned->finish([&](const auto&) { owned.reset(); });
    sockets.connections.back().end();
    // The pipeline must still exist here, so the loss of the connection may only queue the
    // completion; settle() then runs it.
    owned->appendSamples(std::vector(320, 0.0F));
    settle();
    EXPECT_EQ(owned, nullptr);
    EXPECT_THAT(notices, ElementsAre(degradation));
}

} // namespace
} // namespace tavelin::test
