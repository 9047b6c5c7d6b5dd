// What a burst of dictionary upserts, as an import of 2,000 terms makes, costs the interface and a dictation; what one
// upsert of many rows costs the backend beside the database's own time for them; and how long the backend keeps
// everyone else waiting while it serves the largest upsert that it takes.
#include "backend/AuthService.h"
#include "backend/SupabaseLLMClient.h"
#include "backend/SyncService.h"
#include "base/Json.h"
#include "bench/support/Measuring.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"
#include "support/model/StoreFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace tavelin::bench {
namespace {

constexpr int burst = 2000;
constexpr int runs = 11;
constexpr int manyRows = 20'000;
constexpr int upsertRuns = 5;

/// Rows as the history sync sends them, each with an id of its own.
json::Value historyRows()
{
    json::Value rows = json::Value::array();
    for (int index = 0; index < manyRows; ++index) {
        rows.push_back({{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString()},
                        {"raw_text", "go forward ten meters " + std::to_string(index)},
                        {"processed_text", "Go forward ten meters."},
                        {"status", "inserted"}});
    }
    return rows;
}

/// The same rows inserted in one transaction, straight into a table of the backend's layout.
double databaseTime(const json::Value& rows)
{
    const QTemporaryDir folder;
    double time = 0;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "floor");
        database.setDatabaseName(folder.filePath("floor.sqlite"));
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        for (const char* statement : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                                      "CREATE TABLE table_rows (name TEXT, user_id TEXT, id TEXT, columns TEXT, "
                                      "PRIMARY KEY (name, user_id, id))"})
            EXPECT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        time = milliseconds([&] {
            database.transaction();
            query.prepare("INSERT OR REPLACE INTO table_rows VALUES (?, ?, ?, ?)");
            for (const json::Value& row : rows) {
                query.bindValue(0, "dictation_history");
                query.bindValue(1, "0b0e8c1a-0000-4000-8000-000000000001");
                query.bindValue(2, QString::fromStdString(row["id"].get<std::string>()));
                query.bindValue(3, QString::fromUtf8(json::serialize(row)));
                EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
            EXPECT_TRUE(database.commit());
        });
    }
    QSqlDatabase::removeDatabase("floor");
    return time;
}

struct SyncBench : testing::Test, test::StoreFixture {
    test::LocalBackend backend;
    BuildValues build = backend.buildValues();
    NetworkURLSession network{scheduler, URLSessionConfiguration::shared()};
    BackendEnvironment environment{store, network, build, scheduler};
    AuthService auth{environment, {}};
    SyncService sync{environment, auth};
    SupabaseLLMClient llm{environment};

    SyncBench()
    {
        store.updatePreferences([](UserPreferences& preferences) {
            preferences.cloudAIEnabled = true;
            preferences.syncEnabled = true;
        });
        std::optional<SignUpResult> signedUp;
        auth.signUp("ada@example.com", "secret", [&](const SignUpResult& result) { signedUp = result; });
        EXPECT_TRUE(test::waitUntil([&] { return signedUp.has_value(); }) && *signedUp);
    }

    /// From the request to its answer, as the engine waits for a cleaned dictation.
    double cleaningTime()
    {
        std::optional<LLMResult> answer;
        const double time = milliseconds([&] {
            llm.sendLLMRequest({.rawText = "go forward ten meters"}, [&](const LLMResult& result) { answer = result; });
            EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        });
        EXPECT_TRUE(answer && *answer);
        return time;
    }

    HttpResponse callTable(const QByteArray& method, const QString& table, const Query& query,
                           const QByteArray& body = {})
    {
        HttpRequest request = tableRequest(build, store.loadSession().value(), method, table, query, body).value();
        request.headers["Prefer"] = "resolution=merge-duplicates";
        std::optional<HttpResult> answer;
        const Cancellable transfer = network.send(request, [&](const HttpResult& result) { answer = result; });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 5min));
        return answer.value().value_or(HttpResponse());
    }

    std::size_t storedRows(const QString& table)
    {
        return json::parse(callTable("GET", table, {{"select", "id"}}).body).value_or(json::Value()).size();
    }
};

TEST_F(SyncBench, ABurstOfUpserts)
{
    std::vector<DictionaryEntry> entries(burst);
    for (int index = 0; index < burst; ++index)
        entries[static_cast<std::size_t>(index)].term = QString::number(index);

    const double queueing = milliseconds([&] {
        for (const DictionaryEntry& entry : entries)
            sync.upsertDictionaryEntry(entry);
    });
    std::vector<double> duringBurst(runs);
    std::ranges::generate(duringBurst, [&] { return cleaningTime(); });

    ASSERT_TRUE(test::waitUntil([&] { return storedRows("personal_dictionary") == entries.size(); }, 5min));
    std::vector<double> idle(runs);
    std::ranges::generate(idle, [&] { return cleaningTime(); });

    report({.name = "sync: queue 2,000 upserts on the main thread", .value = queueing, .target = 50});
    report({.name = "sync: clean a dictation while 2,000 upserts drain",
            .value = median(duringBurst),
            .floor = median(idle),
            .target = 3});
}

TEST_F(SyncBench, AnUpsertOfManyRows)
{
    std::vector<double> upserts;
    std::vector<double> floors;
    for (int run = 0; run < upsertRuns; ++run) {
        const json::Value rows = historyRows();
        const QByteArray body = json::serialize(rows);
        int status = 0;
        upserts.push_back(milliseconds([&] { status = callTable("POST", "dictation_history", {}, body).status; }));
        EXPECT_EQ(status, 201);
        floors.push_back(databaseTime(rows));
    }
    EXPECT_EQ(storedRows("dictation_history"), std::size_t{manyRows} * upsertRuns);

    report({.name = "sync: upsert 20,000 history rows in one request",
            .value = median(upserts),
            .floor = median(floors),
            .target = 5});
}

TEST_F(SyncBench, HealthWhileTheLargestUpsertIsServed)
{
    std::optional<HttpResult> upserted;
    HttpRequest upsert = tableRequest(build, store.loadSession().value(), "POST", "personal_dictionary", {},
                                      test::LocalBackend::bareRows(test::LocalBackend::largestUpsert))
                             .value();
    upsert.timeout = 5min;
    const Cancellable transfer = network.send(upsert, [&](const HttpResult& result) { upserted = result; });
    std::vector<double> answers;
    while (!upserted) {
        std::optional<HttpResult> health;
        answers.push_back(milliseconds([&] {
            const Cancellable check = network.send({"GET", QUrl(backend.address() + "/health")},
                                                   [&](const HttpResult& got) { health = got; });
            EXPECT_TRUE(test::waitUntil([&] { return health.has_value(); }, 5min));
        }));
        EXPECT_TRUE(health && *health && (*health)->status == 200);
    }
    EXPECT_TRUE(*upserted && (*upserted)->status == 201);

    report({.name = "backend: the longest /health while the largest upsert is served",
            .value = std::ranges::max(answers),
            .target = 50});
}

} // namespace
} // namespace tavelin::bench
