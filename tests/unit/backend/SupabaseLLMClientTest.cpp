/*
 * Checks what the cloud text client sends and how it words its failures, with the fake network in
 * place of the backend. Each test sends a request, answers the recorded exchange where there is
 * one, and reads the outcome from the recorder.
 */
#include "backend/SupabaseLLMClient.h"

#include "BackendTest.h"

namespace tavelin::test {
namespace {

struct SupabaseLLMClientTest : BackendTest {
    SupabaseLLMClient client{environment};
    Completions<LLMResult> results;
};

TEST_F(SupabaseLLMClientTest, PostsToTheActionsFunctionWithATokenOnlyWhileItIsUsable)
{
    signIn();
    LLMRequest request{.action = LLMAction::translateText, .rawText = "你好"};
    client.sendLLMRequest(request, results.recorder());
    const HttpRequest& sent = lastExchange().request;
    EXPECT_EQ(sent.url.toString(), "https://api.test/functions/v1/translate-text");
    // Compares the whole set of headers, so an unexpected extra one fails too.
    EXPECT_EQ(sent.headers,
              (HttpHeaders{{"apikey", "key"},
                           {"Authorization", "Bearer access-token"},
                           {"X-Tavelin-Install-ID", store.installID().toUtf8()},
                           {"Content-Type", "application/json"}}));
    EXPECT_EQ(json::decode<LLMRequest>(sent.body).value(), request);
    EXPECT_EQ(sent.timeout, 20s);
    lastExchange().answer(200, R"({"processedText":"Hello"})");
    EXPECT_EQ(results.only().value().processedText, "Hello");

    // With an expired session the request still goes out at once, only without the token; it does
    // not wait for a refresh.
    expireSession();
    request.blocks = {{.text = "你好"}};
    client.sendLLMRequest(request, {});
    EXPECT_FALSE(lastExchange().request.headers.contains("Authorization"));
    // A request with blocks gets 40 seconds where plain text gets 20.
    EXPECT_EQ(lastExchange().request.timeout, 40s);
}

TEST_F(SupabaseLLMClientTest, SendsNothingWithoutABackendOrWhileCloudProcessingIsOff)
{
    build = {};
    client.sendLLMRequest({}, results.recorder());
    // The build is still empty here, so the second message shows that the cloud switch is checked
    // before the configuration.
    store.updatePreferences([](UserPreferences& preferences) { preferences.cloudAIEnabled = false; });
    client.sendLLMRequest({}, results.recorder());
    // Refusals are delivered later as well, never from within the call.
    EXPECT_TRUE(results.empty());

    settle();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].error().description(), "登录服务尚未配置");
    EXPECT_EQ(results[1].error().description(), "云端 AI 已关闭");
    EXPECT_TRUE(http.exchanges().empty());
}

TEST_F(SupabaseLLMClientTest, EveryRefusalReadsAsASentence)
{
    // All rows are answered with status 400, so the wording depends on the error code alone. Extra
    // fields are worked in, as max_seconds 300 is, and an unknown code falls back to the status
    // with the raw body.
    const std::pair<QByteArray, QString> refusals[] = {
        {R"({"error":"invalid_jwt"})", "登录已失效，请重新登录"},
        {R"({"error":"auth_required"})", "请先登录账号"},
        {R"({"error":"quota_exceeded"})", "额度已用完"},
        {R"({"error":"audio_too_long","max_seconds":300})", "录音过长（最长 300 秒）"},
        {R"({"error":"unsupported_audio_format","mime":"audio/ogg"})", "音频格式不受支持 · audio/ogg"},
        {R"({"error":"audio_required"})", "没有收到音频"},
        {R"({"error":"provider_unavailable"})", "AI 服务暂不可用"},
        {R"({"error":"provider_error","reason":"overloaded"})", "AI 服务出错 · overloaded"},
        {R"({"error":"gone"})", "该服务已停用"},
        {R"({"error":"unheard_of"})", R"(服务返回 400: {"error":"unheard_of"})"},
    };
    for (const auto& [body, description] : refusals) {
        results.clear();
        client.sendLLMRequest({}, results.recorder());
        lastExchange().answer(400, body);
        EXPECT_EQ(results.only().error().description(), description) << body.toStdString();
    }
}

} // namespace
} // namespace tavelin::test
