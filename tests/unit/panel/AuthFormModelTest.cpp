/*
 * Drives the sign-in form of the panel's model against a service whose answers the tests supply. A
 * test fills in and submits the form, answers the pending request by the end of its path, and then
 * checks message, busy state and fields. Signing in takes two requests in order, first for the
 * tokens and then for the profile, and the form stays busy until both are answered.
 */
#include "panel/AuthFormModel.h"

#include "support/panel/PanelFixture.h"

namespace tavelin::test {
namespace {

// A body with tokens signs the user in, whether it answers a sign-in or a sign-up. A sign-up
// answered without tokens waits for confirmation instead.
constexpr auto grant = R"({"access_token":"a","refresh_token":"r","token_type":"bearer","user":{"email":"a@b.test"}})";

struct AuthFormModelTest : testing::Test, PanelFixture {
    AuthFormModel& form = model.authFormModel;

    void submit(AuthMode mode, const QString& email, const QString& password)
    {
        form.switchMode(mode);
        form.email.set(email);
        form.password.set(password);
        form.submit();
    }

    // Settles after the answer, so that its effects have reached the form before the caller looks
    // at it.
    void answer(const QString& pathEnd, int status, const QByteArray& body)
    {
        request(pathEnd).answer(status, body);
        settle();
    }
};

TEST_F(AuthFormModelTest, InvalidInputNeverReachesTheService)
{
    // The fixture may already have sent requests, so the test compares with this count and not
    // with zero.
    const std::size_t sentBefore = urlSession.exchanges().size();
    const std::tuple<AuthMode, QString, QString, QString> cases[]{
        {AuthMode::signIn, "", "", "请输入有效的邮箱"},
        {AuthMode::signIn, "a@b.test", "", "请输入密码"},
        {AuthMode::signUp, "a@b.test", "😀😀😀😀😀", "密码至少 6 位"},
    };
    // The five emoji take ten UTF-16 units in a QString but are still refused as shorter than six,
    // so the length is counted in characters and not in units.
    for (const auto& [mode, email, password, message] : cases) {
        submit(mode, email, password);
        EXPECT_EQ(form.message(), message);
        EXPECT_FALSE(form.isBusy());
    }
    form.email.set("nobody");
    form.sendPasswordReset();
    EXPECT_EQ(form.message(), "请先输入邮箱再点找回密码");
    // Lets queued work run first; a request sent late would otherwise escape the count.
    settle();
    EXPECT_EQ(urlSession.exchanges().size(), sentBefore);
}

TEST_F(AuthFormModelTest, ARefusedSignInKeepsTheInputAndAFailedProfileFetchDoesNotStopOne)
{
    // The request below shows that the email is trimmed but the password is not: a single space is
    // a password and is sent as it is.
    submit(AuthMode::signIn, " a@b.test\n", " ");
    // A second submit while the first is under way must send nothing. Once the one request is
    // answered, no other is pending.
    form.submit();
    EXPECT_EQ(request("token").request.body, R"({"email":"a@b.test","password":" "})");
    answer("token", 400, "{}");
    EXPECT_EQ(urlSession.pending("token"), nullptr);
    EXPECT_EQ(form.message(), "邮箱或密码不正确");
    EXPECT_EQ(form.password(), " ");

    // Submits again without filling in the form, which works only because the refusal kept both
    // fields.
    form.submit();
    answer("token", 200, grant);
    EXPECT_TRUE(form.isBusy());
    // The failed profile fetch ends the busy state without a message; the tokens already received
    // are enough to be signed in.
    answer("profiles", 500, "{}");
    EXPECT_FALSE(form.isBusy() || form.message());
    EXPECT_EQ(form.password(), "");
    EXPECT_TRUE(model.state().authState.isSignedIn());
}

TEST_F(AuthFormModelTest, ASignUpWaitsForConfirmationOrSignsInAtOnce)
{
    int signIns = 0;
    form.onAuthenticated = [&] { ++signIns; };
    submit(AuthMode::signUp, "A@b.test", "密码密码密码");
    answer("signup", 200, R"({"email":"a@b.test"})");
    // The address comes from the service's answer, in lower case, not from what was typed.
    EXPECT_EQ(form.pendingConfirmationEmail(), "a@b.test");
    EXPECT_EQ(signIns, 0);

    form.backToSignIn();
    EXPECT_EQ(form.mode(), AuthMode::signIn);
    EXPECT_EQ(form.email(), "a@b.test");
    EXPECT_FALSE(form.pendingConfirmationEmail() || form.isBusy() || !form.password().isEmpty());

    submit(AuthMode::signUp, "a@b.test", "secret");
    answer("signup", 200, grant);
    answer("profiles", 200, "[]");
    EXPECT_EQ(signIns, 1);
}

TEST_F(AuthFormModelTest, BrowserSignInAndPasswordResetTellWhatToDoNext)
{
    form.startGoogleSignIn();
    ASSERT_TRUE(waitUntil([this] { return !desktop.workspace.opened.empty(); }));
    EXPECT_TRUE(desktop.workspace.opened.front().query().contains("provider=google"));
    const QString hint = "已打开浏览器，完成 Google 登录后会自动回到 Tavelin";
    EXPECT_EQ(form.message(), hint);

    form.email.set("a@b.test");
    form.sendPasswordReset();
    // The earlier message stays until the service has answered; only then may the form say that
    // the mail was sent.
    EXPECT_EQ(form.message(), hint);
    answer("recover", 200, "{}");
    EXPECT_EQ(form.message(), "重置密码邮件已发送，请到邮箱查看");
    EXPECT_FALSE(form.isBusy());
}

} // namespace
} // namespace tavelin::test
