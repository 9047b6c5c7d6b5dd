/*
 * Checks how the profile and quota services keep their last good answer, with the test playing the
 * server. Both must survive a failed request without losing data, and both must ignore an answer
 * that belongs to an account no longer signed in.
 */
#include "BackendTest.h"
#include "backend/ProfileService.h"
#include "backend/QuotaService.h"
#include "support/backend/FakeSessionRefresher.h"

namespace tavelin::test {
namespace {

constexpr auto proQuota = R"({"plan":"pro","window_start":"2025-06-09T00:00:00Z","reset_at":"2025-06-16T00:00:00Z",
                              "asr":{"used":12.5,"quota":600}})";

struct ProfileServiceTest : BackendTest {
    ProfileService profiles{environment};
    Completions<ProfileResult> results;
};

TEST_F(ProfileServiceTest, CachesTheUsersRowAndKeepsItThroughAFailure)
{
    signIn();
    profiles.fetchProfile(results.recorder());
    EXPECT_EQ(lastExchange().request.url.toString(),
              "https://project.test/rest/v1/profiles?select=plan,role,full_name&id=eq.user-1");
    lastExchange().answer(200, R"([{"plan":"pro","role":"admin","full_name":"Ada"}])");
    const AccountProfile expected{AccountPlan::pro, "admin", "Ada"};
    EXPECT_EQ(results.only().value(), expected);

    // No row for the user is a failure, so the cached profile stays. The caller may also pass no
    // completion.
    profiles.fetchProfile({});
    lastExchange().answer(200, "[]");
    EXPECT_EQ(store.loadAccountProfile(), expected);
}

TEST_F(ProfileServiceTest, AnAnswerAfterSignOutIsNotCached)
{
    signIn();
    profiles.fetchProfile(results.recorder());
    store.saveSession(std::nullopt);
    lastExchange().answer(200, R"([{"plan":"pro","role":"user"}])");
    // The session ended while the request was under way, so even a good answer is reported as a
    // failure.
    EXPECT_FALSE(results.only());
    EXPECT_FALSE(store.loadAccountProfile());
}

struct QuotaServiceTest : BackendTest {
    FakeSessionRefresher refresher;
    QuotaService quota{environment, refresher};
};

TEST_F(QuotaServiceTest, AFailureKeepsTheLastStatusAndASuccessClearsTheError)
{
    quota.refresh();
    lastExchange().fail();
    ASSERT_TRUE(quota.lastError());

    quota.refresh();
    lastExchange().answer(200, proQuota);
    EXPECT_FALSE(quota.lastError());
    EXPECT_EQ(quota.lastFetchedAt(), scheduler.now());

    quota.refresh();
    lastExchange().answer(500, "");
    EXPECT_TRUE(quota.lastError());
    EXPECT_EQ(quota.status().value().asr.used, 12.5);
    // Each refresh() asks for a valid session once, including those whose request then fails.
    EXPECT_EQ(refresher.calls, 3);
}

TEST_F(QuotaServiceTest, AChangeOfAccountClearsTheQuotaAndDropsTheAnswerInFlight)
{
    signIn();
    quota.refresh();
    lastExchange().answer(200, proQuota);
    quota.refresh();
    FakeURLSession::Exchange& inFlight = lastExchange();

    store.saveSession(std::nullopt);
    // Clears the status and at once asks again for the new account. That newer request is the one
    // without authorization below; the earlier ones were sent while signed in.
    quota.accountDidChange();
    inFlight.answer(200, proQuota);

    EXPECT_FALSE(quota.status());
    EXPECT_FALSE(quota.lastFetchedAt());
    EXPECT_FALSE(lastExchange().request.headers.contains("Authorization"));
}

} // namespace
} // namespace tavelin::test
