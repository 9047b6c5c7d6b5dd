/*
 * Follows sessions, the sign-in verifier and the install ID between the store's memory, the
 * keychain and the defaults. The fixture's store plays the present run and a second store over the
 * same backing plays a later one, so what the later run sees is what was really kept. Keychain
 * operations are queued, which makes the order of loads, saves and sign-outs matter, and a locked
 * keychain makes them fail.
 */
#include "base/Uuid.h"
#include "support/model/StoreFixture.h"

namespace tavelin::test {
namespace {

struct StoredSecretsTest : testing::Test, StoreFixture {
    SupabaseSession newer{.accessToken = "newer", .tokenType = "bearer"};
    OrvelLocalStore next{defaults, keychain, archive, scheduler}; ///< The store of a later run.

    // Starts an operation, hands it a completion and waits until that has been called. The
    // completion must not run inside the call itself. If it never comes, value() throws and the
    // test fails there.
    static KeychainStatus outcome(const Callback<Callback<KeychainStatus>>& operation)
    {
        std::optional<KeychainStatus> status;
        operation([&](const KeychainStatus& given) { status = given; });
        EXPECT_FALSE(status) << "completions are queued";
        EXPECT_TRUE(waitUntil([&] { return status.has_value(); }));
        return status.value();
    }

    KeychainStatus loadNext()
    {
        return outcome([&](auto done) { next.loadSecrets(done); });
    }
};

TEST_F(StoredSecretsTest, SecretsComeBackOnceTheKeychainCanBeRead)
{
    const SupabaseSession session = signIn();
    store.saveSignInVerifier("verifier");
    keychain.isLocked = true;
    // A failed load leaves the store without a session but can be repeated, as happens below.
    EXPECT_FALSE(loadNext());
    EXPECT_FALSE(next.loadSession());

    keychain.isLocked = false;
    // Not waited for, so the next load is requested while this one may still be under way; both
    // have to end well.
    next.loadSecrets();
    EXPECT_TRUE(loadNext());
    EXPECT_EQ(next.loadSession(), session);
    EXPECT_EQ(next.loadSignInVerifier(), "verifier");
    EXPECT_TRUE(loadNext());
    EXPECT_EQ(defaults.writes, 0);
}

TEST_F(StoredSecretsTest, ASaveDuringTheLoadIsNotUndoneByIt)
{
    signIn();
    // The load is still queued when the save arrives, so it may yet read the older session from
    // the keychain.
    next.loadSecrets();
    next.saveSession(newer);
    // A saved session is visible at once, before the keychain has taken it.
    EXPECT_EQ(next.loadSession(), newer);
    EXPECT_TRUE(loadNext());
    EXPECT_EQ(next.loadSession(), newer);
}

TEST_F(StoredSecretsTest, AFailedSaveIsReportedAndKeepsTheOldItem)
{
    const SupabaseSession old = signIn();
    keychain.isLocked = true;

    // By default a refused save falls back to the session the keychain still holds. With
    // keepForThisRun the new one stays in memory, but a later run gets the old one again.
    EXPECT_FALSE(outcome([&](auto done) { store.saveSession(newer, done); }));
    EXPECT_EQ(store.loadSession(), old);
    EXPECT_FALSE(outcome([&](auto done) { store.saveSession(newer, done, IfUnsaved::keepForThisRun); }));
    EXPECT_EQ(store.loadSession(), newer);

    keychain.isLocked = false;
    EXPECT_TRUE(loadNext());
    EXPECT_EQ(next.loadSession(), old);
}

TEST_F(StoredSecretsTest, ASignOutThatTheKeychainRefusedHoldsAndIsFinishedByALaterRun)
{
    // Builds a fresh store for every call, so nothing but the keychain, defaults and archive
    // carries over. The load must succeed exactly when the keychain is unlocked.
    const auto sessionOfNewRun = [&] {
        OrvelLocalStore run(defaults, keychain, archive, scheduler);
        EXPECT_EQ(outcome([&](auto done) { run.loadSecrets(done); }).has_value(), !keychain.isLocked);
        return run.loadSession();
    };
    const auto signOutWhileLocked = [&] {
        store.saveSession(newer); // Completes only after the sign-out has begun.
        keychain.isLocked = true;
        EXPECT_FALSE(outcome([&](auto done) { store.saveSession(std::nullopt, done); }));
        EXPECT_FALSE(store.loadSession());
        EXPECT_FALSE(sessionOfNewRun());
        keychain.isLocked = false;
    };

    signOutWhileLocked();
    // The keychain still held the session when it was unlocked. The new run must remember the
    // sign-out, report no session and remove the item.
    EXPECT_FALSE(sessionOfNewRun());
    EXPECT_FALSE(keychain.secrets.contains("supabase"));

    signOutWhileLocked();
    // Signing in again has to cancel the pending removal, or the next run would delete the new
    // session.
    const SupabaseSession later = signIn();
    EXPECT_EQ(sessionOfNewRun(), later);
}

TEST_F(StoredSecretsTest, EitherCopyOfTheInstallIDRestoresTheOther)
{
    struct Case {
        QByteArray inKeychain, inDefaults, expected;
    };
    // The keychain's copy wins when both exist. One that is not valid UTF-8, like "\xff", counts
    // as missing and is overwritten from the defaults.
    for (const Case& row : {Case{"K", "", "K"}, Case{"", "D", "D"}, Case{"K", "D", "K"}, Case{"\xff", "D", "D"}}) {
        keychain.secrets["install-id"] = row.inKeychain;
        defaults.values["orvel.installID"] = row.inDefaults;
        OrvelLocalStore run(defaults, keychain, archive, scheduler);
        EXPECT_TRUE(outcome([&](auto done) { run.loadSecrets(done); }));
        EXPECT_EQ(keychain.secrets["install-id"], row.expected);
        EXPECT_EQ(defaults.values["orvel.installID"], row.expected);
        EXPECT_EQ(run.installID().toUtf8(), row.expected);
    }
}

TEST_F(StoredSecretsTest, AnInstallIDMadeBeforeTheLoadNeverReplacesTheStoredOne)
{
    const QString original = store.installID();
    EXPECT_EQ(uuidText(parseUuid(original).value()), original);
    // Leaves the keychain with the only copy, which the later run cannot know before it has
    // loaded.
    defaults.values.clear();

    // The makeshift ID stays the same from call to call, then gives way to the stored one.
    const QString makeshift = next.installID();
    EXPECT_EQ(next.installID(), makeshift);
    EXPECT_TRUE(loadNext());
    EXPECT_EQ(next.installID(), original);
}

TEST_F(StoredSecretsTest, TheAuthStateFollowsTheSessionAndTheProfile)
{
    const SupabaseSession session = signIn();
    const auto signedIn = [&](AccountPlan plan) {
        return OrvelAuthState(OrvelAuthState::SignedIn{session.email, plan});
    };
    EXPECT_EQ(store.authState(), signedIn(AccountPlan::free));
    // The role "admin" gives the pro plan whatever the stored plan says, and the comparison is
    // case-sensitive.
    for (const auto& [profile, plan] : {std::pair{AccountProfile{AccountPlan::free, "admin"}, AccountPlan::pro},
                                        std::pair{AccountProfile{AccountPlan::free, "Admin"}, AccountPlan::free},
                                        std::pair{AccountProfile{AccountPlan::pro, "user"}, AccountPlan::pro}}) {
        store.saveAccountProfile(profile);
        EXPECT_EQ(store.authState(), signedIn(plan)) << profile.role;
    }

    // Exactly 60 seconds left is already too little to count as signed in.
    newer.expiresAt = scheduler.now() + 60s;
    store.saveSession(newer);
    EXPECT_FALSE(store.authState().isSignedIn());
    // The load succeeds because the keychain could be read; content that does not decode just
    // means there is no session.
    keychain.secrets["supabase"] = "not JSON";
    EXPECT_TRUE(loadNext());
    EXPECT_FALSE(next.authState().isSignedIn());
}

} // namespace
} // namespace tavelin::test
