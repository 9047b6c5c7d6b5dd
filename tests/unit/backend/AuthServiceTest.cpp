/*
 * Exercises AuthService from sign-in to sign-out against a fake network, a keychain that can be
 * locked and a clock that moves only by hand. A test calls the service, answers the request it
 * finds in lastExchange() or http.pending(), and then checks both the recorded completion and what
 * the store holds. Browser sign-in takes two steps: startOAuth or signUp leaves a verifier behind,
 * and handleAuthCallback later trades it with the code for a session. Completions may arrive only
 * once the event loop runs, so tests wait through only(), waitUntil or settle before judging them.
 */
#include "backend/AuthService.h"

#include "BackendTest.h"
#include "backend/Pkce.h"

#include <QUrlQuery>

namespace tavelin::test {
namespace {

// The two expiry fields disagree on purpose. With expires_in at 3600 and expires_at at 1, a
// session that ends one hour from the scheduler's now shows that the relative value was used.
constexpr auto grant = R"({"access_token":"new-access","refresh_token":"new-refresh","token_type":"bearer",
                           "expires_in":3600,"expires_at":1,"user":{"id":"user-2","email":"bob@example.com"}})";

struct AuthServiceTest : BackendTest {
    QUrl openedPage;
    int accountChanges = 0;
    // The page callback only records the address, so no browser opens. It writes to openedPage,
    // which is therefore declared before the service.
    AuthService auth{environment, [this](const QUrl& page) { openedPage = page; }};
    Completions<SessionResult> sessions;

    AuthServiceTest()
    {
        auth.onAccountChange = [this] { ++accountChanges; };
    }
};

// The email is trimmed before it is sent, but the password keeps its spaces, since they may belong
// to it.
TEST_F(AuthServiceTest, SignInStoresTheSessionAndDropsThePreviousUsersProfile)
{
    signIn();
    // This profile belongs to the user signed in so far. If it outlived the change of account, the
    // next user would appear to have the pro plan.
    store.saveAccountProfile(AccountProfile{.plan = AccountPlan::pro});

    auth.signIn(" bob@example.com\n", " secret ", sessions.recorder());
    EXPECT_EQ(lastExchange().request.url.toString(), "https://project.test/auth/v1/token?grant_type=password");
    EXPECT_EQ(lastExchange().request.body, R"({"email":"bob@example.com","password":" secret "})");
    lastExchange().answer(200, grant);

    const SupabaseSession expected{"new-access",      "new-refresh", "bearer",
                                   "bob@example.com", "user-2",      scheduler.now() + 1h};
    EXPECT_EQ(sessions.only().value(), expected);
    EXPECT_EQ(store.loadSession(), expected);
    EXPECT_FALSE(store.loadAccountProfile());
    // Storing the session and dropping the profile together count as one account change.
    EXPECT_EQ(accountChanges, 1);
}

// The server grants the session here, yet the sign-in must fail: a session that the keychain
// refuses is not left in the store either.
TEST_F(AuthServiceTest, SignInFailsWhenTheSessionCannotBeKept)
{
    keychain.isLocked = true;
    auth.signIn("bob@example.com", "secret", sessions.recorder());
    lastExchange().answer(200, grant);

    ASSERT_FALSE(sessions.only());
    EXPECT_TRUE(sessions.only().error().errorDescription().contains("the keyring is locked"));
    EXPECT_FALSE(store.loadSession());
}

TEST_F(AuthServiceTest, SignOutTakesEffectAtOnceAndReportsAKeychainThatKeptTheSession)
{
    signIn();
    keychain.isLocked = true;
    Completions<AuthResult> results;
    auth.signOut(results.recorder());
    // Checked before only() runs the event loop, so the session has to be gone by the time signOut
    // returns. The keychain's refusal is reported afterwards and does not bring it back.
    EXPECT_FALSE(store.loadSession());

    ASSERT_FALSE(results.only());
    EXPECT_TRUE(results.only().error().errorDescription().contains("the keyring is locked"));
}

TEST_F(AuthServiceTest, ErrorAnswersAreClassified)
{
    const QString unconfirmed = "邮箱尚未验证，请先到邮箱点击确认链接";
    const QString wrong = "邮箱或密码不正确";
    // An unconfirmed address is recognised by error code or by description, in any letter case and
    // whatever the status. Otherwise msg is preferred to message and error: the 422 row shows
    // "Taken" for a sign-up, while a sign-in reads the same answer as a wrong email or password. A
    // body without any text gets a general phrase, and a 200 that is not JSON is a parsing
    // failure.
    const struct {
        int status;
        QByteArray body;
        QString ofSignIn;
        QString ofSignUp;
    } cases[] = {
        {400, R"({"error_code":"EMAIL_NOT_CONFIRMED"})", unconfirmed, unconfirmed},
        {500, R"({"error":"invalid_grant","error_description":"Email Not Confirmed"})", unconfirmed, unconfirmed},
        {422, R"({"error":"last","message":"later","msg":"Taken"})", wrong, "服务返回 422: Taken"},
        {500, "{}", "服务返回 500: 请求失败", "服务返回 500: 请求失败"},
        {200, "<html>", "登录响应解析失败", "登录响应解析失败"},
    };
    for (const auto& [status, body, ofSignIn, ofSignUp] : cases) {
        SCOPED_TRACE(body.toStdString());
        // New recorders for each row, because only() throws once a second completion has been
        // collected.
        Completions<SessionResult> signedIn;
        auth.signIn("a@b", "secret", signedIn.recorder());
        lastExchange().answer(status, body);
        ASSERT_FALSE(signedIn.only());
        EXPECT_EQ(signedIn.only().error().errorDescription(), ofSignIn);

        Completions<SignUpResult> signedUp;
        auth.signUp("a@b", "secret", signedUp.recorder());
        lastExchange().answer(status, body);
        ASSERT_FALSE(signedUp.only());
        EXPECT_EQ(signedUp.only().error().errorDescription(), ofSignUp);
    }
}

TEST_F(AuthServiceTest, AnUnconfiguredCopySendsAndOpensNothing)
{
    // A backend address without a publishable key counts as unconfigured, just like no values at
    // all.
    for (const BuildValues& unconfigured : {BuildValues{}, BuildValues{.backendURL = "https://project.test"}}) {
        // The service already exists at this point, so it has to read the build values at each
        // call and not keep those it started with.
        build = unconfigured;
        sessions.clear();
        auth.signIn("a@b", "secret", sessions.recorder());
        // The failure is known at once but delivered later, so a caller never sees its completion
        // run inside signIn.
        EXPECT_TRUE(sessions.empty());
        EXPECT_EQ(sessions.only().error().errorDescription(), "Supabase URL 无效");
        EXPECT_EQ(auth.startOAuth("apple").error().errorDescription(), "登录服务尚未配置");
    }
    EXPECT_TRUE(http.exchanges().empty());
    EXPECT_TRUE(openedPage.isEmpty());
}

TEST_F(AuthServiceTest, ASignUpIsConfirmedByItsCallbackEvenAfterARestart)
{
    Completions<SignUpResult> outcomes;
    auth.signUp(" Bob@example.com ", "secret", outcomes.recorder());
    // Decoded in full because the redirect address is itself percent-encoded inside the query.
    EXPECT_EQ(QUrlQuery(lastExchange().request.url).queryItemValue("redirect_to", QUrl::FullyDecoded),
              "tavelin://auth/callback");
    const auto challenge = json::member<QString>(lastBody(), "code_challenge");
    // A user without an access token means that the address still has to be confirmed, so there is
    // an outcome but no session.
    lastExchange().answer(200, R"({"id":"user-2","email":"bob@example.com"})");
    EXPECT_EQ(std::get<SignUpNeedsConfirmation>(outcomes.only().value()).email, "bob@example.com");
    EXPECT_FALSE(store.loadSession());

    // A second store over the same defaults, keychain and archive plays the restarted program. The
    // verifier must come from there, as nextAuth never saw the sign-up.
    OrvelLocalStore nextStore(defaults, keychain, archive, scheduler);
    AuthService nextAuth({nextStore, http, build, scheduler}, {});
    ASSERT_TRUE(nextAuth.handleAuthCallback(QUrl("tavelin://auth/callback?code=abc"), sessions.recorder()));
    ASSERT_TRUE(waitUntil([&] { return http.pending("/token"); }));
    EXPECT_EQ(lastBody()["auth_code"], "abc");
    // The server compares the verifier with the challenge sent at sign-up, so hashing the one must
    // give the other, or the code could not be redeemed.
    EXPECT_EQ(pkce::challenge(json::member<QString>(lastBody(), "code_verifier").value()), challenge);
    lastExchange().answer(200, grant);
    EXPECT_EQ(sessions.only().value(), nextStore.loadSession());
}

TEST_F(AuthServiceTest, CallbacksThatNobodyAskedForSignNobodyIn)
{
    // Tokens in the fragment, another path and another scheme are each turned down by the return
    // value.
    for (const char* address : {"tavelin://auth/callback#access_token=theirs&refresh_token=theirs",
                                "tavelin://auth/other?code=theirs", "https://auth/callback?code=theirs"})
        EXPECT_FALSE(auth.handleAuthCallback(QUrl(address), sessions.recorder())) << address;

    // This address has the right form, but no sign-in was begun and there is no verifier. It ends
    // in an error without a request.
    auth.handleAuthCallback(QUrl("tavelin://auth/callback?code=theirs"), sessions.recorder());
    EXPECT_FALSE(sessions.only());
    EXPECT_TRUE(http.exchanges().empty());
    EXPECT_FALSE(store.loadSession());
}

TEST_F(AuthServiceTest, ABrowserSignInSurvivesAForgedCallbackAndWorksOnce)
{
    ASSERT_TRUE(auth.startOAuth("google"));
    const QUrlQuery query(openedPage);
    EXPECT_EQ(openedPage.path(), "/auth/v1/authorize");
    EXPECT_EQ(query.queryItemValue("provider"), "google");
    EXPECT_EQ(query.queryItemValue("code_challenge"), pkce::challenge(store.loadSignInVerifier().value()));

    // The refused code comes first and must leave the verifier in place, or the genuine callback
    // that follows could not be redeemed. Both answers carry the same body, so the status alone
    // decides. Success then uses the verifier up.
    for (const int status : {400, 200}) {
        Completions<SessionResult> result;
        auth.handleAuthCallback(QUrl("tavelin://auth/callback?code=abc"), result.recorder());
        ASSERT_TRUE(waitUntil([&] { return http.pending("/token"); }));
        lastExchange().answer(status, grant);
        EXPECT_EQ(result.only().has_value(), status == 200);
    }
    EXPECT_FALSE(store.loadSignInVerifier());
}

TEST_F(AuthServiceTest, NeitherTokensNorCallbackAddressesReachTheLog)
{
    testing::internal::CaptureStdout();
    auth.handleAuthCallback(QUrl("tavelin://auth/callback?code=forged-code"), {});
    settle();
    ASSERT_TRUE(auth.startOAuth("google"));
    // Read now, because the successful exchange below removes it from the store.
    const QString verifier = store.loadSignInVerifier().value();
    auth.handleAuthCallback(QUrl("tavelin://auth/callback?code=real-code"), {});
    ASSERT_TRUE(waitUntil([&] { return http.pending("/token"); }));
    lastExchange().answer(200, grant);
    settle();
    auth.refreshSession({});
    lastExchange().answer(400, R"({"error_code":"refresh_token_not_found","msg":"Invalid Refresh Token"})");
    settle();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

    // Proves that something was logged; the checks below would also pass on an empty log.
    EXPECT_THAT(log.toStdString(), testing::HasSubstr("[AuthService]"));
    for (const QString& secret : {QString("forged-code"), QString("real-code"), verifier, QString("new-access"),
                                  QString("new-refresh"), QString("tavelin://")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST(Pkce, ChallengeIsTheOneOfTheStandard)
{
    EXPECT_EQ(pkce::challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // 43 characters is the shortest verifier that PKCE allows.
    EXPECT_EQ(pkce::makeVerifier().size(), 43);
    EXPECT_NE(pkce::makeVerifier(), pkce::makeVerifier());
}

TEST_F(AuthServiceTest, RefreshesShareOneRequestAndOutlastALockedKeychain)
{
    signIn();
    Completions<bool> validity;
    auth.ensureValidSession(validity.recorder());
    EXPECT_TRUE(validity.only());
    EXPECT_TRUE(http.exchanges().empty());

    expireSession();
    // Locked only after the expired session has been saved. Unlike a sign-in, a refresh must
    // succeed even if the keychain cannot take the new tokens, as the old refresh token may
    // already be spent.
    keychain.isLocked = true;
    validity.clear();
    auth.ensureValidSession(validity.recorder());
    auth.refreshSession(sessions.recorder());
    // Both callers wait for the same request. A second one would present a refresh token that the
    // first may have used up.
    ASSERT_EQ(http.exchanges().size(), 1);
    EXPECT_EQ(lastBody()["refresh_token"], "refresh-token");
    // The answer names no user, so the email has to be carried over from the session being
    // refreshed.
    lastExchange().answer(200, R"({"access_token":"new-access","refresh_token":"new-refresh"})");

    EXPECT_TRUE(validity.only());
    EXPECT_EQ(sessions.only().value(), store.loadSession());
    EXPECT_EQ(store.loadSession().value().refreshToken, "new-refresh");
    EXPECT_EQ(store.loadSession().value().email, "ada@example.com");
}

TEST_F(AuthServiceTest, OnlyARejectedRefreshSignsOut)
{
    signIn();
    store.saveAccountProfile(AccountProfile{});
    auth.refreshSession({});
    lastExchange().fail();
    // Being throttled, a failing server and pages that are not JSON say nothing about the token.
    // With the lost connection above that makes 1 + 4 = 5 requests, none of which may end the
    // session.
    for (const auto& [status, body] : {std::pair{429, "{}"}, {503, "{}"}, {403, "<html>"}, {200, "<html>"}}) {
        auth.refreshSession({});
        lastExchange().answer(status, body);
    }
    EXPECT_EQ(http.exchanges().size(), 5);
    ASSERT_TRUE(store.loadSession());

    auth.refreshSession(sessions.recorder());
    lastExchange().answer(400, R"({"error_code":"refresh_token_not_found"})");
    EXPECT_FALSE(sessions.only());
    EXPECT_FALSE(store.loadSession());
    EXPECT_FALSE(store.loadAccountProfile());
    // Only the rejection is announced; the five failures before it changed nothing.
    EXPECT_EQ(accountChanges, 1);
}

TEST_F(AuthServiceTest, ALateRefreshUndoesNeitherASignOutNorASignIn)
{
    signIn();
    auth.refreshSession(sessions.recorder());
    auth.signOut();
    lastExchange().answer(200, grant);
    EXPECT_FALSE(sessions.only());
    EXPECT_FALSE(store.loadSession());

    signIn();
    auth.refreshSession({});
    auth.signIn("bob@example.com", "secret", {});
    lastExchange().answer(200, grant);
    // The sign-in has been answered, so the request still pending is the older refresh. Its
    // rejection concerns the previous user's token and must not sign out user-2.
    http.pending("/token")->answer(400, "{}");
    EXPECT_EQ(store.loadSession().value().userID, "user-2");
}

} // namespace
} // namespace tavelin::test
