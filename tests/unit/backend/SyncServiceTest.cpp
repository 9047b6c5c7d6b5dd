/*
 * Checks how local changes become requests to the backend's tables, and in what order. Writes to
 * one table go out one at a time, while different tables do not wait for each other. A write that
 * finds the session expired waits for one shared refresh, and a failed one is retried after a
 * delay. Tests therefore answer or fail an exchange, move the clock, and look at what was sent
 * next.
 */
#include "backend/SyncService.h"

#include "BackendTest.h"
#include "backend/AuthService.h"
#include "base/Uuid.h"

#include <ranges>

namespace tavelin::test {
namespace {

struct SyncServiceTest : BackendTest {
    AuthService auth{environment, {}};
    SyncService sync{environment, auth};

    SyncServiceTest() { signIn(); }

    std::size_t sentCount() { return http.exchanges().size(); }
    // Gives the query and not the path, because the filter tells a single deletion, id=eq., from a
    // clearing, id=not.is.null.
    QString lastCall()
    {
        return QString::fromLatin1(lastExchange().request.method) + ' ' + lastExchange().request.url.query();
    }
    /// What went to the tables, as method and path, in order; a refresh of the session is left out.
    QStringList tableCalls()
    {
        QStringList calls;
        for (const FakeURLSession::Exchange& exchange : http.exchanges()) {
            if (exchange.request.url.path().startsWith("/rest/v1/"))
                calls.append(QString::fromLatin1(exchange.request.method) + ' ' + exchange.request.url.path());
        }
        return calls;
    }
    // Only the access token is renewed; the user and the rest have to come from the session that
    // was refreshed.
    void answerRefresh() { http.pending("/token")->answer(200, R"({"access_token":"refreshed"})"); }
};

TEST_F(SyncServiceTest, RowsHaveTheTablesColumns)
{
    // The table wants the corrected word as its term. The trimmed replacement "Kube" moves there,
    // the replacement column stays empty, and "cube" remains as a misrecognition.
    const DictionaryEntry entry{.term = "cube", .replacement = " Kube\n", .note = "n", .misrecognitions = {"cube"}};
    sync.upsertDictionaryEntry(entry);
    EXPECT_EQ(lastExchange().request.url.path(), "/rest/v1/personal_dictionary");
    // Makes a repeated write update the existing row, so a retry after a lost answer does no harm.
    EXPECT_TRUE(lastExchange().request.headers.at("Prefer").contains("resolution=merge-duplicates"));
    EXPECT_EQ(lastExchange().request.body,
              R"({"id":")" + uuidText(entry.id).toUtf8()
                  + R"(","term":"Kube","replacement":"","note":"n","source":"manual","misrecognitions":["cube"]})");

    sync.upsertHistoryItem({.rawText = "hi",
                            .targetHTMLBefore = "<p>",
                            .targetDocumentURL = "https://a.test",
                            .clientMetadata = DictationClientMetadata{.clientName = "Tavelin"},
                            .createdAt = ManualScheduler::start});
    const json::Value row = lastBody();
    EXPECT_EQ(row.at("raw_text"), "hi");
    EXPECT_EQ(row.at("target_html_before"), "<p>");
    EXPECT_EQ(row.at("target_document_url"), "https://a.test");
    // Column names use underscores, but the keys inside the metadata keep their own spelling.
    EXPECT_EQ(row.at("client_metadata").at("clientName"), "Tavelin");
    EXPECT_EQ(row.at("created_at"), "2025-06-15T12:00:00.000Z");
    // Absent values are sent as null and not left out, so an upsert can also clear a column.
    EXPECT_TRUE(row.at("edited_text").is_null());
}

TEST_F(SyncServiceTest, RetriesAfterTwoAndSixSecondsWithoutHoldingUpOtherRows)
{
    sync.upsertDictionaryEntry({.term = "failing"});
    sync.upsertDictionaryEntry({.term = "other"});
    lastExchange().fail();
    // The failed row steps aside during its delay, and the next row of the same table goes out at
    // once.
    EXPECT_EQ(lastBody().at("term"), "other");
    lastExchange().answer(201, "");

    // Stops half a second short of each delay to show that the retry does not come early.
    for (const Seconds delay : {2s, 6s}) {
        scheduler.advance(delay - 0.5s);
        EXPECT_FALSE(http.pending(""));
        scheduler.advance(0.5s);
        ASSERT_TRUE(http.pending(""));
        EXPECT_EQ(lastBody().at("term"), "failing");
        lastExchange().answer(503, "");
    }
    scheduler.advance(1h);
    // Three attempts for the failing row and one for the other; the hour brings no further one.
    EXPECT_EQ(sentCount(), 4);
}

TEST_F(SyncServiceTest, ARetryNeverBringsBackADeletedRow)
{
    const DictationHistoryItem item;
    const Callback<> deletions[] = {[&] { sync.deleteHistoryItem(item.id); }, [&] { sync.deleteAllHistory(); }};
    for (const Callback<>& deletion : deletions) {
        // Covers a deletion made while the upsert waits for its retry, and one made while the
        // upsert is still under way. In both, a retry after the deletion would restore the row.
        for (const bool failsFirst : {true, false}) {
            sync.upsertHistoryItem(item);
            FakeURLSession::Exchange& upsert = lastExchange();
            if (failsFirst)
                upsert.fail();
            deletion();
            upsert.fail();
            lastExchange().answer(204, "");
            scheduler.advance(1h);
            EXPECT_EQ(lastExchange().request.method, "DELETE");
        }
    }
    // Two kinds of deletion, two timings, and one upsert and one DELETE in each: 2 x 2 x 2 = 8.
    EXPECT_EQ(sentCount(), 8);
}

TEST_F(SyncServiceTest, ARetriedClearingNeverTakesANewerRow)
{
    sync.deleteAllHistory();
    sync.upsertHistoryItem({});
    lastExchange().fail();
    // Other rows may overtake a failed write, but not a failed clearing. The clearing matches
    // every row, so its retry would also delete the one added since.
    EXPECT_EQ(sentCount(), 1);

    scheduler.advance(2s);
    EXPECT_EQ(lastCall(), "DELETE id=not.is.null");
    lastExchange().answer(204, "");
    EXPECT_EQ(lastCall(), "POST on_conflict=id");
}

TEST_F(SyncServiceTest, WaitingWritesFollowARefreshButNeverReachAnotherAccount)
{
    for (int count = 0; count < 3; ++count)
        sync.upsertHistoryItem({});

    // Only the first of the three writes has been sent. Those waiting must take the token current
    // when they go out, not the one from when they were made.
    changeSession([](SupabaseSession& session) { session.accessToken = "refreshed"; });
    lastExchange().answer(201, "");
    EXPECT_EQ(lastExchange().request.headers.at("Authorization"), "Bearer refreshed");

    // With another user in the session, neither the retry of the second write nor the third may be
    // sent, or the rows would land in the wrong account.
    changeSession([](SupabaseSession& session) { session.userID = "somebody-else"; });
    lastExchange().fail();
    scheduler.advance(1h);
    EXPECT_EQ(sentCount(), 2);
}

TEST_F(SyncServiceTest, WritesMadeWhileTheSessionHasRunOutGoOutInOrderAfterOneRefresh)
{
    expireSession();
    const DictationHistoryItem item;
    sync.upsertHistoryItem(item);
    sync.upsertDictionaryEntry({.term = "cube"});
    sync.deleteHistoryItem(item.id);
    settle();
    ASSERT_EQ(sentCount(), 1);
    EXPECT_EQ(lastExchange().request.url.path(), "/auth/v1/token");

    answerRefresh();
    settle();
    // The two tables proceed side by side, but the DELETE is held back until the upsert of the
    // same row is answered.
    EXPECT_EQ(tableCalls(), QStringList({"POST /rest/v1/dictation_history", "POST /rest/v1/personal_dictionary"}));
    http.pending("/dictation_history")->answer(201, "");
    EXPECT_EQ(lastCall(), "DELETE id=eq." + uuidText(item.id));
    // Skips the refresh itself, which is the first exchange.
    for (const FakeURLSession::Exchange& exchange : http.exchanges() | std::views::drop(1))
        EXPECT_EQ(exchange.request.headers.at("Authorization"), "Bearer refreshed");
}

TEST_F(SyncServiceTest, ARetryAfterTheSessionHasRunOutWaitsForTheRefresh)
{
    sync.upsertHistoryItem({});
    lastExchange().fail();
    expireSession();
    scheduler.advance(2s);
    settle();
    EXPECT_EQ(lastExchange().request.url.path(), "/auth/v1/token");

    answerRefresh();
    settle();
    // The first attempt and its retry. Being held up by the refresh does not lose the write.
    EXPECT_EQ(tableCalls(), QStringList(2, "POST /rest/v1/dictation_history"));
    EXPECT_EQ(lastExchange().request.headers.at("Authorization"), "Bearer refreshed");
}

TEST_F(SyncServiceTest, WritesWaitingForASessionAreDroppedWhenNoneCanBeHad)
{
    // One reason why no usable session comes about, set up before or after the writes are made. An
    // empty callback means that nothing happens at that point.
    struct Outcome {
        const char* name;
        Callback<> beforeTheWrites;
        Callback<> afterTheWrites;
    };
    const Outcome outcomes[] = {
        {"the refresh is rejected",
         {},
         [&] { http.pending("/token")->answer(400, R"({"error_code":"refresh_token_not_found"})"); }},
        {"another user signs in meanwhile",
         {},
         [&] {
             changeSession([](SupabaseSession& session) {
                 session.userID = "somebody-else";
                 // Without an expiry the new user's session needs no refresh, so the old writes
                 // are held back by the change of user alone.
                 session.expiresAt.reset();
             });
             answerRefresh();
         }},
        {"there is no refresh token",
         [&] { changeSession([](SupabaseSession& session) { session.refreshToken.reset(); }); },
         {}},
    };
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // Each outcome leaves the session changed or gone, so every round starts from a full one.
        signIn();
        expireSession();
        notify(outcome.beforeTheWrites);
        sync.upsertHistoryItem({});
        sync.deleteAllHistory();
        sync.upsertDictionaryEntry({.term = "cube"});
        settle();
        notify(outcome.afterTheWrites);
        settle();
        scheduler.advance(1h);
        settle();
        // The exchanges add up over all rounds, so a single leaked write would fail this round and
        // those after it.
        EXPECT_EQ(tableCalls(), QStringList());
    }
}

TEST_F(SyncServiceTest, SendsNothingWhileSignedOutOrOnceSyncIsOff)
{
    store.saveSession(std::nullopt);
    // Dropped, not kept for later: after the sign-in below, only the new write is sent.
    sync.upsertHistoryItem({});
    EXPECT_EQ(sentCount(), 0);

    signIn();
    sync.upsertHistoryItem({});
    // Switching sync off stops both new writes and the retry of the one under way, which leaves
    // the count at 1.
    store.updatePreferences([](UserPreferences& preferences) { preferences.syncEnabled = false; });
    sync.deleteAllHistory();
    lastExchange().fail();
    scheduler.advance(1h);
    EXPECT_EQ(sentCount(), 1);
}

} // namespace
} // namespace tavelin::test
