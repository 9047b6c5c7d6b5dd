// Every client against a server that misbehaves, over real sockets.
#include "BackendTest.h"
#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "backend/QuotaService.h"
#include "backend/SupabaseLLMClient.h"
#include "backend/SyncService.h"
#include "platform/NetworkURLSession.h"
#include "support/common/ScriptedServer.h"

namespace tavelin::test {
namespace {

using Call = ScriptedServer::Call;

// One way for the server to misbehave, with the error that each client should make of it. The
// texts are compared as prefixes, so they may stop before details that vary.
struct Failure {
    const char* name;
    Callback<const Call&> script; ///< None: the server stalls.
    /// The starts of the descriptions that the clients give.
    QString ofLLM;
    // Matches the quota error's description(), which spells out the kind of error and its fields,
    // not the sentence shown to users.
    QString ofQuota;
    QString ofProfile;
    QString ofSignIn;
    ScriptedServer::Security security = ScriptedServer::Security::plain;

    // GoogleTest takes the test names from this output, so each name must be unique and consist of
    // letters, digits or underscores.
    friend void PrintTo(const Failure& failure, std::ostream* stream) { *stream << failure.name; }
};

Callback<const Call&> answering(int status, const QByteArray& body)
{
    // Captures by value, since the script runs long after the arguments are gone.
    return [=](const Call& call) { call.answer(status, body); };
}

// Failures below HTTP read the same for every client except quota, which wraps them. "The request
// timed out." becomes network(detail: "The request timed out. there, left open at the end because
// only the start is compared.
Failure ofTransport(const char* name, Callback<const Call&> script, const QString& description,
                    ScriptedServer::Security security = ScriptedServer::Security::plain)
{
    return {name,        std::move(script), description, "network(detail: \"" + description,
            description, description,       security};
}

// The sign-in client takes 401 and 402 for wrong credentials, whereas the profile client names the
// status. BrokenJson is a success by its status and fails only when the body is parsed.
const Failure failures[] = {
    {"Unauthorized", answering(401, R"({"error":"invalid_jwt"})"), "登录已失效", "invalidJwt", "服务返回 401",
     "邮箱或密码不正确"},
    {"QuotaExceeded", answering(402, R"({"error":"quota_exceeded","plan":"free"})"), "额度已用完",
     R"(quotaExceeded(plan: "free")", "服务返回 402", "邮箱或密码不正确"},
    {"GatewayPage", answering(503, "<html>Busy</html>"), "服务暂时繁忙（503）", "http(status: 503",
     "服务暂时繁忙（503）", "服务返回 503: 请求失败"},
    {"BrokenJson", answering(200, R"({"processedText":)"), "服务响应解析失败", "decoding", "账号资料读取失败",
     "登录响应解析失败"},
    ofTransport("Stall", nullptr, "The request timed out."),
    ofTransport(
        "CutConnection", [](const Call& call) { call.answerHalf(R"({"processedText":"whole"})"); },
        "The network connection was lost."),
    ofTransport("UntrustedCertificate", answering(200, "{}"), "A secure connection",
                ScriptedServer::Security::untrustedCertificate),
};

// Runs the clients over a real network session to a local server, while time still comes from the
// manual scheduler. The clients must be given online, as the inherited environment leads to the
// fake session.
struct ServerFailuresTest : BackendTest, testing::WithParamInterface<Failure> {
    ScriptedServer server{GetParam().security};
    NetworkURLSession network{scheduler, URLSessionConfiguration::shared()};
    BackendEnvironment online{store, network, build, scheduler};
    AuthService auth{online, {}};

    ServerFailuresTest()
    {
        // The address is known only once the server exists. The clients read build through their
        // environment, so setting it here is early enough.
        build.backendURL = build.apiURL = server.address();
        server.on("", [](const Call& call) { notify(GetParam().script, call); });
        signIn();
    }

    /// Lets the time run out on a stalled request.
    void outwait()
    {
        // A scripted failure arrives by itself; only a stall needs the clock to move.
        if (GetParam().script)
            return;
        // Time may advance only after the new request has reached the server. 60 seconds must
        // cover the longest time-out among these clients, or the stalled case would never
        // complete.
        const std::size_t before = server.calls().size();
        ASSERT_TRUE(waitUntil([&] { return server.calls().size() > before; }));
        scheduler.advance(60s);
    }

    template <class Result>
    auto errorOf(Completions<Result>& results)
    {
        outwait();
        // Throws because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        if (results.only())
            throw std::logic_error("expected a failure");
        return results.only().error();
    }
};

MATCHER_P(BeginsWith, start, "")
{
    return arg.startsWith(start);
}

TEST_P(ServerFailuresTest, EachClientCompletesOnceWithTheRightError)
{
    SupabaseLLMClient llm(online);
    Completions<LLMResult> answers;
    llm.sendLLMRequest({}, answers.recorder());
    const LLMError error = errorOf(answers);
    EXPECT_THAT(error.description(), BeginsWith(GetParam().ofLLM));
    // Only the QuotaExceeded row expects quota details, which its quota text reveals.
    EXPECT_EQ(error.quotaExceeded() != nullptr, GetParam().ofQuota.startsWith("quotaExceeded"));

    ProfileService profiles(online);
    Completions<ProfileResult> rows;
    profiles.fetchProfile(rows.recorder());
    EXPECT_THAT(errorOf(rows).errorDescription(), BeginsWith(GetParam().ofProfile));

    Completions<SessionResult> sessions;
    auth.signIn("ada@example.com", "secret", sessions.recorder());
    EXPECT_THAT(errorOf(sessions).errorDescription(), BeginsWith(GetParam().ofSignIn));

    QuotaService quota(online, auth);
    // A quota refresh takes no completion, so its result has to be polled from lastError().
    quota.refresh();
    outwait();
    ASSERT_TRUE(waitUntil([&] { return quota.lastError().has_value(); }));
    EXPECT_THAT(quota.lastError()->description(), BeginsWith(GetParam().ofQuota));

    // An hour gives any late second completion time to show up; three results then mean one for
    // each client.
    scheduler.advance(1h);
    EXPECT_EQ(answers.size() + rows.size() + sessions.size(), 3);
    // Not even a 401 from these clients signs the user out.
    EXPECT_TRUE(store.loadSession());
}

/// Counts what the sync service sends, and how it ends.
struct CountingSession final : URLSession {
    URLSession& network;
    int sent = 0;
    int failed = 0;
    int succeeded = 0;

    explicit CountingSession(URLSession& network)
        : network(network)
    {
    }

    Cancellable send(HttpRequest request, Callback<HttpResult> completion) override
    {
        ++sent;
        return network.send(std::move(request), [this, completion](const HttpResult& result) {
            // Exactly one counter goes up for each result. Both a transport error and an HTTP
            // status outside success count as failed.
            ++(result && result->isSuccess() ? succeeded : failed);
            notify(completion, result);
        });
    }
};

/// A write that gets no success is tried twice more and then let go; any success, whatever its body, ends it.
TEST_P(ServerFailuresTest, SyncTriesAWriteThreeTimesAtMost)
{
    // Declared before the sync service, which sends through it and must not outlive it.
    CountingSession counting(network);
    SyncService sync({store, counting, build, scheduler}, auth);
    sync.upsertHistoryItem({});

    // A stall ends in the request's time-out, and each retry waits for its delay: time goes on while nothing is sent.
    ASSERT_TRUE(waitUntil([&] {
        scheduler.advance(1s);
        return counting.failed == 3 || counting.succeeded == 1;
    }));
    scheduler.advance(1h);
    settle();
    EXPECT_EQ(counting.sent, counting.succeeded ? 1 : 3);
    // Sync does not read the body of a successful answer, so broken JSON ends the write after one
    // attempt. The other rows use all three.
    EXPECT_EQ(counting.succeeded == 1, QByteArray(GetParam().name) == "BrokenJson");
    EXPECT_TRUE(store.loadSession());
}

INSTANTIATE_TEST_SUITE_P(, ServerFailuresTest, testing::ValuesIn(failures), testing::PrintToStringParamName());

using SyncBurstTest = BackendTest;

TEST_F(SyncBurstTest, LeavesConnectionsForADictation)
{
    ScriptedServer server;
    // Never answers, so each dictionary write that is sent keeps its connection.
    server.on("/personal_dictionary", [](const Call&) {});
    server.on("/process-dictation", 200, R"({"processedText":"done"})");
    build.backendURL = build.apiURL = server.address();
    NetworkURLSession network(scheduler, URLSessionConfiguration::shared());
    AuthService auth({store, network, build, scheduler}, {});
    SyncService sync({store, network, build, scheduler}, auth);
    SupabaseLLMClient llm({store, network, build, scheduler});
    signIn();

    // Nothing advances the clock, so no write times out and frees a connection. If the burst could
    // occupy them all, the dictation below would never be answered.
    for (int index = 0; index < 2000; ++index)
        sync.upsertDictionaryEntry({.term = QString::number(index)});
    Completions<LLMResult> answers;
    llm.sendLLMRequest({}, answers.recorder());

    EXPECT_EQ(answers.only().value().processedText, "done");
}

} // namespace
} // namespace tavelin::test
