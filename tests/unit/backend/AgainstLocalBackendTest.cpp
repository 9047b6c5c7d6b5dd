// Every client against the real local backend, over real sockets.
#include "BackendTest.h"
#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "backend/QuotaService.h"
#include "backend/SupabaseLLMClient.h"
#include "backend/SyncService.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"

namespace tavelin::test {
namespace {

// Gives each test a running local backend and an account that is already signed in. The base
// fixture supplies the store, the scheduler and the build values, and the clients here share them
// through one environment that uses real connections.
struct AgainstLocalBackendTest : BackendTest {
    LocalBackend backend;
    NetworkURLSession network{scheduler, URLSessionConfiguration::shared()};
    BackendEnvironment online{store, network, build, scheduler};
    AuthService auth{online, {}};

    AgainstLocalBackendTest()
    {
        // This must come before the sign-up, which takes the backend's address from the build
        // values. The environment was created earlier and still sees them.
        build = backend.buildValues();
        Completions<SignUpResult> outcomes;
        auth.signUp("ada@example.com", "secret", outcomes.recorder());
        EXPECT_TRUE(is<SignUpSignedIn>(outcomes.only().value()));
    }

    SessionResult signInWith(const QString& password)
    {
        Completions<SessionResult> sessions;
        auth.signIn("ada@example.com", password, sessions.recorder());
        return sessions.only();
    }

    bool ensureValidSession()
    {
        Completions<bool> validity;
        auth.ensureValidSession(validity.recorder());
        return validity.only();
    }

    /// Waits until the column of the user's rows holds just these values.
    bool comesToHold(const QString& table, const char* column, const QStringList& expected)
    {
        const HttpRequest request = tableRequest(build, store.loadSession().value(), "GET", table, {}).value();
        return waitUntil([&] {
            Completions<HttpResult> answers;
            const Cancellable transfer = network.send(request, answers.recorder());
            const json::Value rows = json::parse(answers.only().value().body).value();
            QStringList values;
            for (const json::Value& row : rows)
                values.append(json::member<QString>(row, column).value());
            values.sort();
            return values == expected;
        });
    }
};

TEST_F(AgainstLocalBackendTest, SignsInRefreshesAndReadsTheProfile)
{
    // The constructor has already signed in, so the test has to sign out before it can try the
    // passwords.
    auth.signOut();
    EXPECT_EQ(signInWith("wrong").error().errorDescription(), "邮箱或密码不正确");
    const SupabaseSession first = signInWith("secret").value();

    expireSession();
    ASSERT_TRUE(ensureValidSession());
    // A new access token shows that the expired session was really renewed and not just accepted.
    EXPECT_NE(store.loadSession().value().accessToken, first.accessToken);

    ProfileService profiles(online);
    Completions<ProfileResult> rows;
    profiles.fetchProfile(rows.recorder());
    EXPECT_EQ(rows.only().value(), (AccountProfile{AccountPlan::free, "user"}));

    Completions<AuthResult> resets;
    auth.resetPassword("ada@example.com", resets.recorder());
    // The local backend refuses this request, which shows that the server's own message reaches
    // the user together with the status.
    EXPECT_EQ(resets.only().error().errorDescription(), "服务返回 400: The local backend cannot send mail.");
}

TEST_F(AgainstLocalBackendTest, AnOutageKeepsTheSessionAndAnUnknownTokenEndsIt)
{
    expireSession();
    backend.kill();
    // The backend cannot be reached, which says nothing about the token, so the session must stay;
    // the renewal after the restart depends on it.
    EXPECT_FALSE(ensureValidSession());
    backend.restart();
    EXPECT_TRUE(ensureValidSession());

    expireSession();
    // Here the server answers and rejects the refresh token. Trying again could not help, so the
    // session is removed.
    changeSession([](SupabaseSession& session) { session.refreshToken = "revoked"; });
    EXPECT_FALSE(ensureValidSession());
    EXPECT_FALSE(store.loadSession());
}

TEST_F(AgainstLocalBackendTest, TheQuotaFollowsTheAccount)
{
    QuotaService quota(online, auth);
    // This link makes the quota follow the account; signing out clears it through this call.
    auth.onAccountChange = [&] { quota.accountDidChange(); };
    // The session has expired, so the quota request works only after the auth service has renewed
    // it.
    expireSession();
    quota.refresh();
    ASSERT_TRUE(waitUntil([&] { return quota.status().has_value(); }));
    EXPECT_EQ(quota.status()->plan, "free");

    auth.signOut();
    // The old status is gone as soon as signOut() returns. The anonymous one arrives later without
    // another refresh() from the test.
    EXPECT_FALSE(quota.status());
    ASSERT_TRUE(waitUntil([&] { return quota.status().has_value(); }));
    EXPECT_EQ(quota.status()->plan, "anonymous");
}

TEST_F(AgainstLocalBackendTest, CallsTheLanguageModelFunctions)
{
    SupabaseLLMClient llm(online);
    Completions<LLMResult> cleaned;
    Completions<LLMResult> translated;
    // Both requests are under way together, and each completion must get its own answer: the first
    // text comes back unchanged, while the translation fails because no provider is available.
    llm.sendLLMRequest({.rawText = "go forward 十米"}, cleaned.recorder());
    llm.sendLLMRequest({.action = LLMAction::translateText, .rawText = "hello"}, translated.recorder());

    EXPECT_EQ(cleaned.only().value().processedText, "go forward 十米");
    ASSERT_FALSE(translated.only());
    EXPECT_TRUE(std::get_if<OrvelServerError::ProviderUnavailable>(translated.only().error().serverError()));
}

TEST_F(AgainstLocalBackendTest, MirrorsTheDictionaryAndTheHistory)
{
    SyncService sync(online, auth);
    DictionaryEntry kept{.term = "draft"};
    const DictionaryEntry dropped{.term = "dropped"};
    sync.upsertDictionaryEntry(kept);
    sync.upsertDictionaryEntry(dropped);
    sync.deleteDictionaryEntry(dropped);
    kept.term = "final";
    // The entry keeps its identity while its term changes, so this replaces the row "draft"
    // instead of adding one. The changes must also take effect in the order of the calls, or
    // "dropped" could be written after its deletion.
    sync.upsertDictionaryEntry(kept);
    EXPECT_TRUE(comesToHold("personal_dictionary", "term", {"final"}));

    const DictationHistoryItem first{.rawText = "one", .createdAt = scheduler.now()};
    sync.upsertHistoryItem(first);
    sync.upsertHistoryItem({.rawText = "two", .createdAt = scheduler.now()});
    EXPECT_TRUE(comesToHold("dictation_history", "raw_text", {"one", "two"}));
    // Deletes by the item's own id, so the other row has to survive until the whole history is
    // deleted.
    sync.deleteHistoryItem(first.id);
    EXPECT_TRUE(comesToHold("dictation_history", "raw_text", {"two"}));
    sync.deleteAllHistory();
    EXPECT_TRUE(comesToHold("dictation_history", "raw_text", {}));
}

} // namespace
} // namespace tavelin::test
