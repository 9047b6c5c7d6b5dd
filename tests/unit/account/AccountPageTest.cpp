/*
 * Checks the account page from sign-in to sign-out, along with its quota display and the text
 * helpers behind it. The page tests work the real model and widgets through AccountFixture: they
 * act on the page, answer the network requests this causes, and read the visible texts. Time comes
 * from the fixture's scheduler, so expiry needs no real waiting. The last tests call the
 * formatting functions directly, with values at their rounding and unit limits.
 */
#include "account/AccountUsage.h"
#include "account/CloudUsageArea.h"
#include "account/SignedInPanes.h"
#include "model/DesignTokens.h"
#include "support/account/AccountFixture.h"

#include <QTest>

namespace tavelin::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

struct AccountPageTest : testing::Test, AccountFixture {
    // Refers into the fixture's model, which is built first because base classes are initialised
    // before members.
    AuthFormModel& form = model.authFormModel;
};

TEST_F(AccountPageTest, SigningInShowsThePlanWithItsQuotaAndSigningOutBringsTheFormBack)
{
    QWidget& page = showAccountPage();
    typeInto(page, "you@example.com", "ada@example.com");
    typeInto(page, "Password", "secret");
    QTest::keyClick(findField(page, "Password"), Qt::Key_Return);
    ASSERT_TRUE(findButton(page, "Signing in..."));
    EXPECT_FALSE(findButton(page, "Signing in...")->isEnabled());

    // The answers follow the order of the requests: the token, then the profile, then the quota.
    answer("/token", 200, grant);
    answer("/profiles", 200, R"([{"plan":"free","role":"user"}])");
    EXPECT_THAT(visibleTexts(page), IsSupersetOf({"A", "Signed in as ada@example.com", "Loading quota..."}));
    answer("quota-status", 200,
           R"({"plan":"free","window_start":"2025-06-01T00:00:00Z","reset_at":"2025-07-01T00:00:00Z",
               "asr":{"used":750,"quota":3600}})");
    // Seconds are shown as minutes: 750 / 60 is 12.5 and 3600 / 60 is 60.
    EXPECT_THAT(visibleTexts(page), Contains("12.5 / 60"));
    // The answer held no figures for it, so it gets no row.
    EXPECT_THAT(visibleTexts(page), Not(Contains("AI cleanup")));

    click(page, "Sign out");
    EXPECT_FALSE(store.authState().isSignedIn());
    EXPECT_EQ(model.statusMessage(), "已退出登录");
    ASSERT_TRUE(findField(page, "Password"));
    // Signing out empties the password but keeps the email for the next sign-in.
    EXPECT_EQ(findField(page, "Password")->text(), "");
    EXPECT_EQ(findField(page, "you@example.com")->text(), "ada@example.com");
}

TEST_F(AccountPageTest, ATokenThatRanOutInAnIdleHourIsRenewedWhenThePanelIsShown)
{
    store.saveSession(SupabaseSession{.accessToken = "old", .refreshToken = "r", .expiresAt = scheduler.now() + 1h});
    // Lands exactly on the expiry time, which must already count as expired.
    scheduler.advance(1h);
    QWidget& page = showAccountPage();
    answer("/token", 200, grant);
    EXPECT_TRUE(findText(page, "Signed in as ada@example.com"));
}

TEST_F(AccountPageTest, ASignUpWaitsForItsConfirmationMail)
{
    QWidget& page = showAccountPage();
    // Submits the empty form, which is refused with a message and without a request to answer.
    click(page, "Sign In");
    EXPECT_TRUE(findText(page, "Enter a valid email address"));
    click(page, "Register");
    // Changing the mode drops the message of the mode before.
    EXPECT_FALSE(findText(page, "Enter a valid email address"));
    EXPECT_FALSE(findButton(page, "Reset password"));

    typeInto(page, "you@example.com", "ada@example.com");
    typeInto(page, "Set a password (at least 6 characters)", "secret");
    click(page, "Sign Up");
    answer("/signup", 200, unconfirmedUser);
    EXPECT_TRUE(visibleTexts(page).join(' ').contains("We sent a confirmation email to ada@example.com."));

    click(page, "I confirmed, sign in");
    EXPECT_TRUE(findText(page, "Sign in to Tavelin"));
}

TEST_F(AccountPageTest, AModeLinkThatIsOutOfDateDoesNothing)
{
    QAbstractButton* link = findButton(showAccountPage(), "Register");
    form.switchMode(AuthMode::signUp);
    // Clicked directly, because the click helper would let the page update first and look the
    // button up anew. This link still belongs to the sign-in form; acting on it must not turn
    // sign-up back.
    link->click();
    EXPECT_EQ(form.mode(), AuthMode::signUp);
}

TEST_F(AccountPageTest, OnlyTheResetConfirmationIsShownAsASuccess)
{
    QWidget& page = showAccountPage();
    form.email.set("ada@example.com");
    // Asks for a reset, answers it, and tells whether the resulting message is painted in the
    // given color. The button's name is looked up at each call, so this works after a language
    // change too.
    const auto resetShows = [&](int status, const QByteArray& body, const QColor& color) {
        click(page, L10n::text("找回密码", "Reset password"));
        answer("/recover", status, body);
        QWidget* line = findText(page, form.message().value_or(""));
        return line && showsColor(*line, color);
    };
    EXPECT_TRUE(resetShows(200, "{}", DesignTokens::success));
    useLanguage(L10n::AppLocale::zhHans);
    // The earlier success is still known as one after the language has changed.
    EXPECT_TRUE(form.isMessageASuccess());
    // This error text contains the Chinese words for "sent" and "success", so a verdict drawn from
    // the wording would be wrong.
    EXPECT_TRUE(resetShows(429, R"({"msg":"邮件已发送过多次，未能成功"})", DesignTokens::danger));
    EXPECT_TRUE(resetShows(200, "{}", DesignTokens::success));
}

TEST_F(AccountPageTest, EachPlanHasItsOwnActions)
{
    signInAs(AccountPlan::free);
    QWidget& page = showAccountPage();
    EXPECT_FALSE(findText(page, "Streak"));
    click(page, "Upgrade Pro");
    click(page, "Plans");

    usage.record(12'345, 60);
    // Makes the page take up the usage recorded just now; 12,345 characters read as 12.3 k.
    model.refreshOnShow();
    signInAs(AccountPlan::pro);
    EXPECT_FALSE(findButton(page, "Upgrade Pro"));
    EXPECT_THAT(visibleTexts(page), IsSupersetOf({"Streak", "1", "12.3", "k chars"}));
    click(page, "Billing");
    QStringList paths;
    for (const QUrl& address : desktop.workspace.opened)
        paths << address.path();
    // Upgrade and Plans both led to the pricing page, Billing to the account page.
    EXPECT_THAT(paths, ElementsAre("/pricing", "/pricing", "/account"));

    click(page, "Sync");
    EXPECT_EQ(model.selectedPage(), PanelPage::settings);
}

TEST_F(AccountPageTest, TheQuotaIsFetchedAtEachVisitAndAFailureKeepsTheLastOne)
{
    signInAs(AccountPlan::free);
    QWidget& page = showAccountPage();
    request("quota-status").fail();
    EXPECT_TRUE(findText(page, "Quota is unavailable. Try again later."));

    // Puts a known quota in place, so that the next failure has something to keep.
    quota.status.set(sampleQuota());
    model.selectPage(PanelPage::home);
    // Lets the switch away take effect before the switch back, which then counts as a new visit.
    settle();
    model.selectPage(PanelPage::account);
    request("quota-status").fail();
    EXPECT_THAT(visibleTexts(page), IsSupersetOf({"12.5 / 600", "123.5k / 500k"}));
}

// The limit itself is not red: 8,500 of 10,000 is exactly 85%, and 8,501 is just above. A card
// stays as it is even at 200%.
TEST_F(AccountPageTest, ARowTurnsRedAbove85PercentAndACardNever)
{
    const auto isRed = [&](double used, CloudUsageStyle style) {
        quota.status.set(QuotaStatus{.asr = {used, 10'000}});
        return showsColor(*showView(CloudUsageArea(quota, style), {400, -1}), DesignTokens::danger);
    };
    EXPECT_FALSE(isRed(8'500, CloudUsageStyle::rows));
    EXPECT_TRUE(isRed(8'501, CloudUsageStyle::rows));
    EXPECT_FALSE(isRed(20'000, CloudUsageStyle::cards));
    // Even a ratio below zero leaves some of the bar painted in its tone.
    EXPECT_TRUE(showsColor(*showView(UsageBar(-1, UsageBarTone::warn), {400, -1}), DesignTokens::danger));
}

TEST_F(AccountPageTest, ALargeAllowanceLeavesTheCardsLevel)
{
    quota.status.set(QuotaStatus{.asr = {750, 36'000}, .ai = QuotaBucket{123'456, 1e9}});
    const auto cards = showView(CloudUsageArea(quota, CloudUsageStyle::cards), {480, -1});
    // There is no unit above k, so 1e9 becomes 1000000k, a long figure that must not push one
    // card's title lower than the other's.
    EXPECT_TRUE(findText(*cards, "123.5k / 1000000k"));
    EXPECT_EQ(findText(*cards, "Speech to text")->y(), findText(*cards, "AI cleanup")->y());
}

TEST(AccountTexts, Figures)
{
    // 12.5 minutes without decimals give 12, not 13.
    EXPECT_EQ(minutesPairText(0, 750, 36'000), "12 / 600");
    // A quota of zero gives 0 instead of a division by zero, and use beyond the quota is capped at
    // 1.
    EXPECT_EQ(usageRatio({5, 0}), 0);
    EXPECT_EQ(usageRatio({5, 2}), 1);

    // The unit is chosen before rounding: 999.5 is below 1,000 and so becomes 1000 without a k,
    // and 999,950 becomes 1000k. A zero decimal is dropped, as in 1k for 1,049.
    const std::pair<double, QString> counts[]{
        {999.4, "999"}, {999.5, "1000"}, {1'049, "1k"}, {1'050, "1.1k"}, {999'950, "1000k"}};
    for (const auto& [amount, text] : counts)
        EXPECT_EQ(compactCountText(amount), text);

    using enum L10n::AppLocale;
    // Chinese changes its unit at 10,000 and English at 1,000. 1,950 gives 1.9 because 1.95 is
    // stored slightly below its decimal value, whereas the 1.05 above is stored slightly over and
    // gives 1.1.
    const std::tuple<L10n::AppLocale, int, QString> characters[]{
        {zhHans, 9'999, "9999 字"}, {zhHans, 10'000, "1.00 万字"}, {enUS, 999, "999 chars"},
        {enUS, 1'000, "1 k chars"}, {enUS, 1'950, "1.9 k chars"},
    };
    for (const auto& [locale, count, text] : characters) {
        const ScopedLocale language(locale);
        const auto [value, unit] = characterCountText(count);
        EXPECT_EQ(value + " " + unit, text);
    }
}

TEST(AccountTexts, TheAvatarShowsTheFirstLetterOrDigit)
{
    // Leading underscores are skipped, a combining accent stays with its letter, and T stands in
    // when there is no letter, digit or email.
    const std::pair<std::optional<QString>, QString> cases[]{
        {"__7a@b.test", "7"}, {"e\u0301@b.test", "E\u0301"}, {"张@b.test", "张"}, {"_@.", "T"}, {std::nullopt, "T"}};
    for (const auto& [email, letter] : cases)
        EXPECT_EQ(accountAvatarLetter(OrvelAuthState::SignedIn{email}), letter);
    const ScopedLocale language(L10n::AppLocale::enUS);
    EXPECT_EQ(accountDisplayName(OrvelAuthState::SignedIn{}), "Signed in");
}

} // namespace
} // namespace tavelin::test
