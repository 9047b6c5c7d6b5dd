// What a burst of dictionary upserts, as an import of 2,000 terms makes, costs the interface and a dictation.
#include "backend/AuthService.h"
#include "backend/SupabaseLLMClient.h"
#include "backend/SyncService.h"
#include "base/Json.h"
#include "bench/support/Measuring.h"
#include "platform/NetworkURLSession.h"
#include "support/common/LocalBackend.h"
#include "support/model/StoreFixture.h"

namespace tavelin::bench {
namespace {

constexpr int burst = 2000;
constexpr int runs = 11;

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

    std::size_t storedTerms()
    {
        const HttpRequest request =
            tableRequest(build, store.loadSession().value(), "GET", "personal_dictionary", {{"select", "id"}}).value();
        std::optional<HttpResult> answer;
        const Cancellable transfer = network.send(request, [&](const HttpResult& result) { answer = result; });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        return json::parse(answer.value().value().body).value().size();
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

    ASSERT_TRUE(test::waitUntil([&] { return storedTerms() == entries.size(); }, 5min));
    std::vector<double> idle(runs);
    std::ranges::generate(idle, [&] { return cleaningTime(); });

    report({.name = "sync: queue 2,000 upserts on the main thread", .value = queueing, .target = 50});
    report({.name = "sync: clean a dictation while 2,000 upserts drain",
            .value = median(duringBurst),
            .floor = median(idle),
            .target = 3});
}

} // namespace
} // namespace tavelin::bench
