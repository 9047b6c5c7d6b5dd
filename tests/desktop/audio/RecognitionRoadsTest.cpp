// Recorded speech goes into the virtual microphone and must come back from the local backend as its words.
#include "audio/CloudRecognitionPipeline.h"
#include "audio/RealtimeRecognitionPipeline.h"
#include "desktop/audio/SoundFixture.h"
#include "platform/NetworkURLSession.h"
#include "platform/NetworkWebSocketSession.h"
#include "support/common/LocalBackend.h"
#include "support/model/StoreFixture.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The real session, noting the audio format of each upload.
struct WatchedURLSession final : URLSession {
    explicit WatchedURLSession(Scheduler& scheduler)
        : network(scheduler, URLSessionConfiguration::shared())
    {
    }

    // Looks for the part header inside the upload's body and counts anything else as WAV. The
    // format is noted first, as the request is moved away in the next step.
    Cancellable send(HttpRequest request, Callback<HttpResult> completion) override
    {
        formats.append(request.body.contains("Content-Type: audio/ogg") ? "ogg" : "wav");
        return network.send(std::move(request), std::move(completion));
    }

    NetworkURLSession network;
    QStringList formats;
};

// `services` is built from the members above it, and members are initialised in the order of their
// declaration, so it must stay below them.
struct RecognitionRoads : SoundFixture {
    StoreFixture stored;
    // Optional, so that each test starts the backend with its own options.
    std::optional<LocalBackend> backend;
    BuildValues build;
    WatchedURLSession http{eventLoop};
    NetworkWebSocketSession sockets{eventLoop};
    // The stream's five seconds stand still here, so that a busy machine cannot make them run out.
    RecognitionServices services{stored.store, build, stored.scheduler, http, sockets};

    void startBackend(const QStringList& options = {})
    {
        // Filled in after `services` was made, so every test calls this before it creates a
        // pipeline.
        build = backend.emplace(options).buildValues();
        // With Opus switched on, Ogg is tried first and WAV can only appear as the fallback.
        stored.store.updatePreferences([](UserPreferences& preferences) { preferences.opusUploadEnabled = true; });
    }

    // Records one spoken sentence and returns all its samples. `alsoTo` receives each block live,
    // while the recording is still running.
    std::vector<float> dictate(const AudioCapture::SampleHandler& alsoTo = {})
    {
        EXPECT_TRUE(capture.start([keep = keepSamples(), alsoTo](std::span<const float> samples) {
            notify(alsoTo, samples);
            keep(samples);
        }));
        // Samples must be arriving before the speech begins and again after it, so that neither
        // end is cut off.
        EXPECT_TRUE(hearsMore());
        speakIntoMicrophone();
        EXPECT_TRUE(hearsMore());
        capture.stop();
        return heard();
    }

    // Turns success and failure into one lower-case text, with errors marked by "error: ", so that
    // a test can match either with `HasSubstr`.
    static std::string finish(SpeechRecognitionPipeline& pipeline)
    {
        std::optional<QString> outcome;
        pipeline.finish([&](const RecognitionResult& result) {
            outcome = result ? result->join("").toLower() : "error: " + errorDescription(result.error());
        });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or("").toStdString();
    }

    std::string dictateInBatch()
    {
        CloudRecognitionPipeline pipeline(services);
        pipeline.start();
        pipeline.appendSegment(dictate());
        return finish(pipeline);
    }
};

TEST_F(RecognitionRoads, Stream)
{
    startBackend();
    RealtimeRecognitionPipeline pipeline(services);
    pipeline.start();
    // Streams the blocks as they are captured, so the returned samples are not needed.
    dictate([&](std::span<const float> samples) { pipeline.appendSamples(samples); });
    EXPECT_THAT(finish(pipeline), HasSubstr(spokenWords));
}

TEST_F(RecognitionRoads, BatchOggAfterTheStreamBroke)
{
    startBackend();
    RealtimeRecognitionPipeline stream(services);
    stream.start();
    backend->kill();
    EXPECT_THAT(finish(stream), HasSubstr("error: "));

    // The build values are not set again, so the backend has to come back at the same address.
    backend->restart();
    EXPECT_THAT(dictateInBatch(), HasSubstr(spokenWords));
    // One entry only: the failed stream made no upload through this session, and the first Ogg
    // upload was accepted.
    EXPECT_THAT(http.formats, ElementsAre("ogg"));
}

TEST_F(RecognitionRoads, BatchWavAfterOggWasRejected)
{
    startBackend({"--wav-only"});
    EXPECT_THAT(dictateInBatch(), HasSubstr(spokenWords));
    // One dictation, two uploads: the rejected recording is sent again as WAV without speaking a
    // second time.
    EXPECT_THAT(http.formats, ElementsAre("ogg", "wav"));
}

TEST_F(RecognitionRoads, MergedCall)
{
    startBackend();
    const QByteArray payload = R"({"rewriteMode":"natural","languageVariant":"English","interfaceLanguage":"English",
        "activeApp":{"name":"Editor"},"dictionaryTerms":[],"skipLLMIfShort":true})";
    CloudRecognitionPipeline pipeline(services);
    pipeline.start();
    std::optional<MergedRecognitionResult> result;
    // The recording is finished before the call begins, as `dictate()` is one of its arguments. No
    // segment is appended beforehand.
    pipeline.finishMerged(dictate(), payload, [&](const MergedRecognitionResult& merged) { result = merged; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(*result) << errorDescription(result->error());
    EXPECT_THAT((*result)->rawText.toLower().toStdString(), HasSubstr(spokenWords));
    // The rewriting may change the wording, so one word is enough here, while the raw text must
    // hold the whole phrase.
    EXPECT_THAT((*result)->processedText.toLower().toStdString(), HasSubstr("forward"));
}

} // namespace
} // namespace tavelin::test
