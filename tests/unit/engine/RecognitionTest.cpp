#include "base/Json.h"
#include "base/Variant.h"
#include "engine/QuotaNotice.h"
#include "engine/ResponseFacts.h"
#include "model/RecognitionResponses.h"
#include "support/common/Testing.h"
#include "support/engine/EngineFixture.h"

namespace tavelin::test {
namespace {

using HUD = RecordingHUD;
using State = OrvelRecordingState;
using testing::HasSubstr;

constexpr auto speechFunction = "/recognize-speech";
constexpr auto mergedFunction = "/recognize-and-process";
constexpr auto networkText = "云端识别失败，请检查网络";

struct Recognition : testing::Test, EngineFixture {
    Recognition()
    {
        prefer([](UserPreferences& preferences) { preferences.opusUploadEnabled = false; });
    }

    void useBatch()
    {
        prefer([](UserPreferences& preferences) { preferences.realtimeAsrEnabled = false; });
    }

    void answer(const QString& function, const QByteArray& body, int httpStatus = 200)
    {
        request(function).answer(httpStatus, body);
        settle();
    }

    void expectFailure(const QString& message)
    {
        settle();
        EXPECT_EQ(state().recordingState, State(State::Failed{message}));
        EXPECT_EQ(latestItem().status, DictationHistoryStatus::failed);
        EXPECT_EQ(latestItem().processedText, message);
    }
};

} // namespace

TEST_F(Recognition, UploadsTheWholeRecordingWhenTheStreamIsCut)
{
    store.addDictionaryEntry("Tavelin", "", "", DictionaryEntrySource::manual);
    desktop.field().value = "Dear Ada,";
    beginRecording();
    speak(1s);
    webSockets.connections.back().end();
    speak(1s);
    EXPECT_TRUE(controller->hud().model.isDegraded());
    EXPECT_EQ(status(), "流式识别中断，已切换为标准识别");
    endRecording();

    const QByteArray body = request(speechFunction).request.body;
    EXPECT_TRUE(body.contains("\r\n2.000\r\n"));
    EXPECT_TRUE(body.contains("可能出现的人名/专有名词：Tavelin\n用户正在使用 Editor。\n前文：Dear Ada,"));
    answer(speechFunction, R"({"text":"好的"})");
    EXPECT_EQ(latestItem().processingReason, "短句直通(≤5 字跳过云端润色)");
}

TEST_F(Recognition, MergesWithProcessingForASignedInUser)
{
    signIn();
    useBatch();
    store.saveDictionary({{.term = "Kubernetes", .misrecognitions = {"cooper netties"}}});
    defaults.setData("orvel.appToneProfiles",
                     json::encode(std::vector{AppToneProfile{
                         .appName = "Editor", .rewriteMode = RewriteMode::shortReply, .instruction = "Be brief"}}));
    record();
    EXPECT_TRUE(is<State::Processing>(state().recordingState));
    EXPECT_EQ(status(), "正在用当前模式整理文本");
    EXPECT_THAT(request(mergedFunction).request.body.toStdString(),
                testing::ContainsRegex(R"(\{"rewriteMode":"shortReply","languageVariant":"简体中文",)"
                                       R"("interfaceLanguage":"简体中文","activeApp":\{"name":"Editor".*)"
                                       R"("appToneInstruction":"Be brief","dictionaryTerms":\[\{.*"Kubernetes".*)"
                                       R"("focusedTextContext":\{.*"skipLLMIfShort":true\})"));

    scheduler.advance(1s);
    answer(mergedFunction, R"({"rawText":"use it","processedText":" Use Cooper Netties. ","providerTraceId":"t1"})");
    scheduler.advance(4s);
    EXPECT_EQ(desktop.pasted, QStringList("Use Kubernetes."));
    EXPECT_TRUE(llm.calls.empty());
    EXPECT_FALSE(statuses.contains("处理时间比平时长"));
    const DictationHistoryItem item = latestItem();
    EXPECT_EQ(item.mode, RewriteMode::shortReply);
    EXPECT_EQ(item.modeMetadata->appToneAppName, "Editor");
    EXPECT_EQ(item.processingSource, DictationProcessingSource::cloud);
    EXPECT_EQ(item.debugMetadata->processingLatencyMs, 1000);
}

TEST_F(Recognition, TakesTwoStepsAfterAFailedMergeAndForSpeakingEnglish)
{
    signIn();
    useBatch();
    record();
    answer(mergedFunction, "Bad gateway", 502);
    answer(speechFunction, R"({"text":"go forward ten meters"})");
    EXPECT_EQ(llmCall().request.rawText, "go forward ten meters");
    llmCall().answer("Go forward ten meters.");

    record(CaptureIntent::englishDictation);
    answer(speechFunction, R"({"text":"你好"})");
    EXPECT_EQ(llmCall().request.action, LLMAction::translateText);
}

TEST_F(Recognition, OfSilenceEndsAsNoSpeechOnEveryRoad)
{
    dictate("");
    expectFailure("没有识别到语音");
    EXPECT_EQ(status(), "没有识别到语音，请靠近麦克风再试");
    EXPECT_EQ(timeUntilHUDChanges(), 1800ms);

    useBatch();
    record();
    answer(speechFunction, R"({"text":""})");
    expectFailure("没有识别到语音");

    signIn();
    record();
    answer(mergedFunction, R"({"rawText":"","processedText":"Invented."})");
    expectFailure("没有识别到语音");
    EXPECT_EQ(store.loadHistory().size(), 3U);
    EXPECT_TRUE(waitUntil([&] { return latestItem().audioLocalPath.has_value(); }));
}

TEST_F(Recognition, BlamesTheNetworkAndNotTheSpeaker)
{
    record();
    webSockets.connections.back().end();
    request(speechFunction).fail();
    expectFailure(networkText);
    EXPECT_EQ(hudMessage(), networkText);
    EXPECT_THAT(latestItem().errorMessage->toStdString(), HasSubstr("no route to host"));

    record();
    controller->setNetworkReachable(false);
    webSockets.connections.back().end();
    expectFailure(networkText);
    EXPECT_EQ(hudMessage(), networkText);
}

TEST_F(Recognition, ExplainsEachRefusalOfTheBackend)
{
    useBatch();
    const std::tuple<int, QByteArray, QString> cases[]{
        {413, R"({"error":"audio_too_long","max_seconds":599})", "单次录音不超过 9 分钟"},
        {503, R"({"error":"provider_unavailable"})", "云端识别暂不可用，请稍后再试"},
        {502, R"({"error":"provider_error"})", "云端识别暂不可用，请稍后再试"},
        {401, R"({"error":"auth_required"})", "登录后可使用整理 / 翻译 / 问答"},
        {503, "<html>", networkText},
        {200, "<html>", networkText},
        {402, R"({"error":"quota_exceeded","plan":"free","action":"asr","reset_at":"2025-07-01T12:00:00Z"})",
         "本月语音转文字额度已用尽，2025年7月1日 重置"},
    };
    for (const auto& [httpStatus, body, message] : cases) {
        EXPECT_FALSE(urlSession.pending("/quota-status"));
        record();
        answer(speechFunction, body, httpStatus);
        expectFailure(message);
        EXPECT_EQ(hudMessage(), message);
        EXPECT_EQ(timeUntilHUDChanges(), 4.5s);
    }
    EXPECT_TRUE(urlSession.pending("/quota-status"));
}

TEST_F(Recognition, OffersToSignInWhenTheAnonymousQuotaIsUsedUp)
{
    useBatch();
    record();
    answer(speechFunction, R"({"error":"quota_exceeded","plan":"anonymous","action":"asr"})", 402);
    expectFailure("语音转文字额度已用完");
    EXPECT_EQ(shown<HUD::QuotaExhaustedSignInPrompt>().value().action, "语音转文字");
    EXPECT_EQ(timeUntilHUDChanges(), 8s);
    EXPECT_TRUE(urlSession.pending("/quota-status"));
}

TEST_F(Recognition, OfOneDictationIsUndisturbedByTheNext)
{
    desktop.field().value = "first field";
    record();
    desktop.bringToFront("Mail", "org.example.Mail");
    desktop.field().value = "second field";
    beginRecording(CaptureIntent::englishDictation);
    speak(2s);

    finishStream("the first dictation", 0);
    EXPECT_EQ(llmCall().request.action, LLMAction::processDictation);
    EXPECT_EQ(llmCall().request.focusedTextContext->text, "first field");
    llmCall().answer("The first.");
    EXPECT_EQ(latestItem().targetAppName, "Editor");
    EXPECT_NEAR(latestItem().durationSeconds.value(), 1.0, 1e-6);
    EXPECT_TRUE(is<State::Recording>(state().recordingState));
    scheduler.advance(2s);
    EXPECT_TRUE(shown<HUD::Listening>());

    endRecording();
    finishStream("第二段", 1);
    llmCall().answer("The second.");
    finishPaste();
    EXPECT_EQ(desktop.pasted, QStringList({"The first.", "The second."}));
    EXPECT_EQ(latestItem().targetTextBefore, "second field");
}

TEST_F(Recognition, OfAnUploadSurvivesTheStartAndCancellationOfTheNext)
{
    useBatch();
    record();
    request(speechFunction);
    beginRecording(CaptureIntent::voiceQuestion);
    controller->cancelDictation();
    answer(speechFunction, R"({"text":"好的"})");
    finishPaste();
    EXPECT_EQ(desktop.pasted, QStringList("好的"));
}

TEST_F(Recognition, OfTheNextIsNotMarkedDegradedByAnEarlierStream)
{
    record();
    beginRecording();
    webSockets.connections.front().end();
    settle();
    EXPECT_TRUE(shown<HUD::Listening>());
    EXPECT_FALSE(controller->hud().model.isDegraded());
}

TEST(ProcessingSource, FollowsTheTraceIdThenTheTitle)
{
    using enum DictationProcessingSource;
    EXPECT_EQ(processingSource({.title = "降级", .providerTraceId = "t"}), cloud);
    EXPECT_EQ(processingSource({.title = " 已 本地清理 "}), fallback);
    EXPECT_EQ(processingSource({.title = "Local cleanup"}), local);
    EXPECT_EQ(classifyProcessingSource({.title = "Local cleanup"}), fallback);
    EXPECT_EQ(classifyProcessingSource({.reason = "短句直通", .providerTraceId = "t"}), local);
}

TEST(QuotaNotice, TellsThePanelHowToGetMore)
{
    const Date july = parseIso8601("2025-07-01T12:00:00Z").value();
    EXPECT_EQ(QuotaNotice::of({.plan = "anonymous", .action = "llm"}).panelText(),
              "AI 改写额度已用完 · 登录解锁 10× 额度");
    EXPECT_EQ(QuotaNotice::of({.plan = "Anonymous", .action = "asr", .resetAt = july}).panelText(),
              "本月语音转文字额度已用尽 · 2025年7月1日 重置");
}

} // namespace tavelin::test
