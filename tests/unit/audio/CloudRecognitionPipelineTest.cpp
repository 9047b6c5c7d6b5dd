/*
 * Plays both sides of a cloud recognition session: the tests feed audio segments to a pipeline and
 * answer the HTTP uploads by hand through a fake session. Encoding happens on a worker queue, so a
 * test reaches an exchange through upload(), which waits for it, and reads results through
 * outcomes() or merged after queued work has settled. Exchanges are numbered in the order sent and
 * keep counting across restarts, cancellations and further pipelines on the same services. The
 * last test checks the builder of the context string by itself.
 */
#include "audio/CloudRecognitionPipeline.h"

#include "audio/RecognitionContext.h"
#include "base/Regex.h"
#include "model/Wav.h"
#include "unit/audio/RecognitionFixture.h"

#include <future>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto oggRefusal = R"({"error":"unsupported_audio_format","mime":"audio/ogg"})";

struct CloudRecognition : RecognitionFixture {
    CloudRecognitionPipeline pipeline{services};
    // At 16 kHz this is 1601 / 16000 = 0.1000625 s, which the form must give as "0.100"; the odd
    // sample shows that the duration is cut to three decimals.
    const SharedSamples audio = std::vector(1'601, 0.5F);
    std::vector<MergedRecognitionResult> merged;

    CloudRecognition()
    {
        // Ogg is the starting point of each test here. A test may still switch it off after
        // start(), because the preference takes effect for segments appended later.
        useOgg(true);
        pipeline.start();
    }

    void useOgg(bool enabled)
    {
        store.updatePreferences([=](UserPreferences& preferences) { preferences.opusUploadEnabled = enabled; });
    }

    FakeURLSession::Exchange& upload(std::size_t index)
    {
        // The request appears only once the worker has encoded the segment. If it never comes, the
        // expectation fails and at() then throws, which ends the test instead of reading past the
        // end.
        EXPECT_TRUE(waitUntil([&] { return http.exchanges().size() > index; }));
        return http.exchanges().at(index);
    }

    /// With the boundary, which must be the one that the header announces, written as "B".
    QByteArray body(std::size_t index)
    {
        const HttpRequest& request = upload(index).request;
        // A header of another shape gives no match, so value() throws. A body that used a
        // different boundary from the header would keep it after the replacement and fail the
        // comparisons with "B".
        const auto type = Regex("^multipart/form-data; boundary=(orvel-stt-[0-9A-F-]{36})$")
                              .firstMatch(QString::fromUtf8(request.headers.at("Content-Type")));
        return QByteArray(request.body).replace(type.value().groups[1].toUtf8(), "B");
    }

    bool isOgg(std::size_t index)
    {
        // "OggS" is the marker that opens an Ogg page, so this checks the content itself along
        // with the file name and MIME type that describe it.
        return body(index).contains("filename=\"segment.ogg\"\r\nContent-Type: audio/ogg\r\n\r\nOggS");
    }

    static QByteArray field(const QByteArray& name, const QByteArray& value)
    {
        return "--B\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    }

    // The part ends with the closing boundary, marked by two more hyphens, so this must come last
    // in an expected body.
    QByteArray wavPartAndEnd() const
    {
        return "--B\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"segment.wav\"\r\n"
               "Content-Type: audio/wav\r\n\r\n"
            + makeWav(audio, SampleConversion::truncating) + "\r\n--B--\r\n";
    }

    // settle() runs what is already queued, but merged stays empty while an upload still waits for
    // its answer. Such a test has to answer it and settle again.
    void finishMerged(SharedSamples samples, const QByteArray& payload = "{}")
    {
        pipeline.finishMerged(std::move(samples), payload, [this](const auto& result) { merged.push_back(result); });
        settle();
    }
};

TEST_F(CloudRecognition, UploadsASegmentAsAMultipartForm)
{
    useOgg(false);
    signIn();
    pipeline.setSessionContext("前文：你好");
    pipeline.appendSegment(audio);
    // The context belongs to the segment being appended: changing it straight afterwards must not
    // alter the first upload, even if that is not encoded yet. An empty context leaves the field
    // out altogether.
    pipeline.setSessionContext("");
    pipeline.appendSegment(audio);

    const HttpRequest& request = upload(0).request;
    EXPECT_EQ(request.url.toString(), "https://api.tavelin.app/functions/v1/recognize-speech");
    EXPECT_EQ(request.timeout, 20s);
    EXPECT_EQ(request.headers.at("Authorization"), "Bearer access-token");
    const QByteArray fields =
        field("languageHint", "auto") + field("interfaceLanguage", "简体中文") + field("audioSeconds", "0.100");
    EXPECT_EQ(body(0), fields + field("asrContext", "前文：你好") + wavPartAndEnd());
    EXPECT_EQ(body(1), fields + wavPartAndEnd());
    // Each request needs a boundary of its own, which body() hides by writing both as "B".
    EXPECT_NE(request.headers.at("Content-Type"), upload(1).request.headers.at("Content-Type"));
}

TEST_F(CloudRecognition, GivesTheTextsInTheOrderOfTheirSegments)
{
    // An empty segment is not uploaded and adds no text, so exchanges 0 to 3 are the four segments
    // that follow.
    pipeline.appendSegment({});
    for (int count = 0; count < 4; ++count)
        pipeline.appendSegment(audio);
    pipeline.finish([](const auto&) { ADD_FAILURE() << "a later finish replaces this one"; });
    pipeline.finish(collect());

    // Answers arrive as four, one, a failure for three, then two. Partial texts skip the gaps but
    // keep segment order, and finish() holds its completion back until no segment is outstanding.
    // A failed segment is left out and does not spoil a session that has other texts.
    upload(3).answer(200, R"({"text":"four"})");
    upload(0).answer(200, R"({"text":"one","timings":{"totalMs":5},"usage":{"input_tokens":1}})");
    upload(2).fail();
    EXPECT_THAT(pipeline.partialTranscripts(), ElementsAre("one", "four"));
    EXPECT_THAT(outcomes(), IsEmpty());

    upload(1).answer(200, R"({"text":"two"})");
    EXPECT_THAT(outcomes(), ElementsAre("one|two|four"));
}

TEST_F(CloudRecognition, WithoutAnyTextItReportsTheLatestFailure)
{
    // The second segment fails first and the first is answered afterwards, so "latest" means
    // latest in time, not last in the recording. The exchange count is taken anew because earlier
    // rounds remain in the list.
    const auto failureAfter = [&](int status, const QByteArray& content) {
        pipeline.start();
        const std::size_t first = http.exchanges().size();
        pipeline.appendSegment(audio);
        pipeline.appendSegment(audio);
        pipeline.finish(collect());
        upload(first + 1).fail();
        upload(first).answer(status, content);
        settle();
        return results.back().error();
    };
    using Server = OrvelServerError;
    // An empty text is a valid answer and not a failure, so the older transport error remains the
    // one to report. In the cases below, the answer itself is the newer failure.
    EXPECT_TRUE(is<TransportError>(failureAfter(200, R"({"text":""})")));
    EXPECT_TRUE(is<DecodingError>(failureAfter(200, R"({"provider":"x"})")));
    EXPECT_EQ(failureAfter(401, R"({"error":"auth_required"})"), RecognitionError(Server(Server::AuthRequired{})));
    EXPECT_EQ(failureAfter(502, ""), RecognitionError(Server(Server::Http{502})));

    results.clear();
    pipeline.start();
    pipeline.finish(collect());
    // Even with nothing to wait for, finish() must not call back before it returns; callers may
    // rely on that. outcomes() then settles the queue and sees the result.
    EXPECT_THAT(results, IsEmpty()) << "completions are queued";
    EXPECT_THAT(outcomes(), ElementsAre("error: 所有片段转写失败"));

    // The configuration is emptied after the services were built and the session started, and the
    // next segment still notices it.
    build = {};
    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    EXPECT_EQ(outcomes().last(), "error: 语音模型未就绪：缺少云端配置");
}

TEST_F(CloudRecognition, RejectedOggIsSentAgainAsWavAndNeverTriedAgain)
{
    testing::internal::CaptureStdout();
    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    EXPECT_TRUE(isOgg(0));
    upload(0).answer(415, oggRefusal);
    EXPECT_TRUE(body(1).endsWith(wavPartAndEnd()));
    upload(1).answer(200, R"({"text":"hello","provider_trace_id":"t1"})");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_THAT(log, HasSubstr("[CloudRecognitionPipeline] 段 0 服务端不支持 ogg,改投 WAV\n[asr] seg=0 total=0ms"));
    EXPECT_THAT(log, HasSubstr("trace=t1\n"));
    EXPECT_THAT(outcomes(), ElementsAre("hello"));

    // The refusal outlives the pipeline that received it: a new one on the same services goes
    // straight to WAV although the preference still allows Ogg. It shares the HTTP session, so its
    // first upload is number 2.
    CloudRecognitionPipeline next{services};
    next.start();
    next.appendSegment(audio);
    next.finish(collect());
    EXPECT_FALSE(isOgg(2));
    // The same refusal of a WAV upload has no further format to fall back on, so it ends as an
    // error instead of a resend.
    upload(2).answer(415, oggRefusal);
    EXPECT_THAT(outcomes().last().toStdString(), HasSubstr("error: unsupportedAudioFormat"));
}

TEST_F(CloudRecognition, TheMergedCallWaitsForTheSegmentsAndCarriesTheirText)
{
    pipeline.setSessionContext("hints");
    pipeline.appendSegment(audio);
    pipeline.appendSegment(audio);
    // The byte 0xFF is not valid UTF-8, and such a payload is sent as "{}". Nothing goes out yet,
    // since the merged call needs the texts of both segments.
    finishMerged(audio, "\xFF");
    upload(1).answer(200, R"({"text":"世界"})");
    upload(0).answer(200, R"({"text":"你好"})");

    EXPECT_TRUE(upload(2).request.url.path().endsWith("/recognize-and-process"));
    EXPECT_EQ(upload(2).request.timeout, 30s);
    upload(2).answer(415, oggRefusal);
    // The preceding text follows segment order, although the second segment was answered first,
    // and is joined without a separator. The resend as WAV must carry the same fields as the
    // refused Ogg upload.
    EXPECT_EQ(body(3),
              field("languageHint", "auto") + field("precedingText", "你好世界") + field("asrContext", "hints")
                  + field("payload", "{}") + wavPartAndEnd());
    upload(3).answer(200, R"({"rawText":"raw","processedText":"Clean.","providerTraceId":"t2"})");
    settle();
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].value().processedText, "Clean.");
    EXPECT_EQ(merged[0].value().providerTraceId, "t2");
}

TEST_F(CloudRecognition, AFailedMergedCallLeavesTheSessionUsable)
{
    // Without samples the call fails before any request is made, which is why the next one is
    // exchange 0.
    finishMerged({});
    EXPECT_EQ(errorDescription(merged.at(0).error()), "所有片段转写失败");

    finishMerged(audio, R"({"rewriteMode":"natural"})");
    EXPECT_TRUE(body(0).contains(field("payload", R"({"rewriteMode":"natural"})")));
    // The answer lacks processedText, so it counts as a decoding error even with status 200. The
    // session needs no new start() after it.
    upload(0).answer(200, R"({"rawText":"raw"})");
    settle();
    EXPECT_TRUE(is<OrvelServerError::Decoding>(std::get<OrvelServerError>(merged.at(1).error())));

    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    upload(1).answer(200, R"({"text":"raw"})");
    EXPECT_THAT(outcomes(), ElementsAre("raw"));
}

TEST_F(CloudRecognition, CancellingDropsUploadsAndCompletionsUntilTheNextStart)
{
    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    const FakeURLSession::Exchange& abandoned = upload(0);
    pipeline.cancel();
    EXPECT_FALSE(abandoned.completion);

    // While cancelled, segments send nothing and finishing reports the cancellation. The finish()
    // made before cancel() never completes, so there is one error here, not two, and the first
    // upload after start() is exchange 1.
    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    finishMerged(audio);
    EXPECT_THAT(outcomes(), ElementsAre("error: 已取消"));
    EXPECT_EQ(errorDescription(merged.at(0).error()), "已取消");

    pipeline.start();
    pipeline.appendSegment(audio);
    pipeline.finish(collect());
    upload(1).answer(200, R"({"text":"again"})");
    EXPECT_THAT(outcomes(), ElementsAre("error: 已取消", "again"));
}

TEST_F(CloudRecognition, EncodesOnTheWorkerAndMayBeDestroyedMeanwhile)
{
    std::promise<void> gate;
    // Keeps the encoding queue busy until the gate opens, so the doomed pipeline is gone before
    // its segment's turn could come. If encoding ran on the calling thread, an exchange would
    // already exist below.
    services.encodingQueue.post([opened = gate.get_future()] { opened.wait(); });
    {
        CloudRecognitionPipeline doomed{services};
        doomed.appendSegment(std::vector(16'000, 0.1F));
        doomed.finish(collect());
    }
    pipeline.appendSegment(audio);
    settle();
    EXPECT_TRUE(http.exchanges().empty());

    gate.set_value();
    // Tells the two segments apart: the doomed pipeline's 16'000 samples would have been sent as
    // "1.000". Its completion must not run either.
    EXPECT_TRUE(body(0).contains(field("audioSeconds", "0.100")));
    EXPECT_THAT(outcomes(), IsEmpty());
}

TEST(RecognitionContext, HoldsOnlyTheHintsThatThereAreWithinItsLimits)
{
    EXPECT_EQ(buildRecognitionContext({" ", ""}, "\n", " "), std::nullopt);
    EXPECT_EQ(buildRecognitionContext({}, std::nullopt, " Mail "), "用户正在使用 Mail。");

    // Each repetition is an emoji with a skin tone, four UTF-16 units long, so the tail has 800
    // units for 200 visible characters. The cut keeps the end of the text, drops the word in front
    // and splits no emoji.
    const QString tail = QString("👍🏽").repeated(200);
    EXPECT_EQ(buildRecognitionContext({" Ada ", "", "张三"}, "dropped" + tail + " ", "Mail"),
              "可能出现的人名/专有名词：Ada、张三\n用户正在使用 Mail。\n前文：" + tail);
    // The names alone exceed the limit on the whole context, which is cut to 1'800 units.
    EXPECT_EQ(buildRecognitionContext({QString(2'000, 'x')}, "text", "Mail").value().size(), 1'800);
}

} // namespace
} // namespace tavelin::test
