#include "fuzz/Readers.h"

#include "audio/RealtimeProtocol.h"
#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "backend/SupabaseLLMClient.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "model/DictionaryCSV.h"
#include "model/QuotaStatus.h"
#include "model/RecognitionResponses.h"
#include "support/common/FakeURLSession.h"
#include "support/model/StoreFixture.h"
#include "update/BundleSignature.h"
#include "update/UpdateCheckResult.h"

namespace tavelin::fuzz {
namespace {

void require(bool holds, const char* promise)
{
    if (!holds)
        qFatal("broken promise: %s", promise);
}

/// The backend's clients, on a session that the fuzzer answers.
struct Clients : test::StoreFixture {
    test::FakeURLSession session;
    BuildValues build{
        .backendURL = "https://a.example.com", .apiURL = "https://b.example.com", .publishableKey = "key"};
    BackendEnvironment environment{store, session, build, scheduler};
    AuthService auth{environment, {}};
};

void readCSV(const QByteArray& input)
{
    test::StoreFixture fixture;
    const auto imported = fixture.store.importDictionaryCSV(QString::fromUtf8(input), "terms.csv");
    const std::vector<DictionaryEntry> stored = fixture.store.loadDictionary();
    require(stored.size() == (imported ? imported->size() : 0), "an import adds what it reports, or nothing");
    for (const DictionaryEntry& entry : stored)
        require(!text::isBlank(entry.term) && text::length(entry.term) <= 80, "a term has 1 to 80 characters");
    parseDictionaryCSV(makeDictionaryCSV(stored));
}

QByteArrayList csvExamples()
{
    return {"term,note\nKubernetes,\"a \"\"quoted\"\", note\"\r\n阿岚,同事\n", "\xEF\xBB\xBF词条\t备注\none\ttwo",
            "a;b\rc"};
}

void readStoredValue(const QByteArray& input)
{
    test::StoreFixture fixture;
    for (const char* key :
         {"preferences", "dictionary", "history", "appToneProfiles", "dictationAccessList", "globalShortcutChoices",
          "accountProfile", "usage.daily", "editObservationLog", "lastReadyGuidanceShownAt"})
        fixture.defaults.setData(QString("orvel.") + key, input);

    OrvelLocalStore& store = fixture.store;
    store.updatePreferences([](UserPreferences&) {});
    store.toneProfile({});
    store.loadAccessList();
    store.loadGlobalShortcutChoices();
    store.loadAccountProfile();
    store.lastReadyGuidanceShownAt();
    store.learnFromUserEdit("ask Nico about it", "ask Niko about it");
    store.addHistoryItem({.createdAt = fixture.scheduler.now()});
    require(store.addDictionaryEntry("term", {}, {}, DictionaryEntrySource::manual).has_value(), "a term can be added");
    require(json::decode<std::vector<DictionaryEntry>>(fixture.defaults.data("orvel.dictionary").value()).has_value(),
            "what is saved can be read again");

    fixture.usage.record(10, 2);
    fixture.usage.today().charactersPerMinute();
    fixture.usage.summary(30).minutesSaved();
    fixture.usage.currentStreak(fixture.scheduler.now());
    std::ignore = json::decode<SupabaseSession>(input);
}

QByteArrayList storedExamples()
{
    const Date date = test::ManualScheduler::start;
    return {json::encode(UserPreferences{.lastAutomaticUpdateCheckAt = date}),
            json::encode(std::vector{DictionaryEntry{.term = "a", .createdAt = date, .misrecognitions = {"b"}}}),
            json::encode(std::vector{DictationHistoryItem{.createdAt = date}}),
            json::encode(std::vector{AppToneProfile{}}),
            json::encode(DictationAccessList::defaultAccessList()),
            json::encode(GlobalShortcutChoices{}),
            json::encode(SupabaseSession{.accessToken = "a", .tokenType = "bearer", .expiresAt = date}),
            R"({"2025-06-15":{"sessions":9223372036854775807,"seconds":1e308,"characters":9223372036854775807}})"};
}

void readAnswer(const QByteArray& input)
{
    for (const int status : {200, 402}) {
        Clients clients;
        SupabaseLLMClient languageModel(clients.environment);
        ProfileService profile(clients.environment);
        clients.signIn();
        int completions = 0;
        const auto count = [&](const auto&) { ++completions; };
        languageModel.sendLLMRequest({}, [&](const LLMResult& result) {
            require(result || !result.error().description().isEmpty(), "an error has a description");
            ++completions;
        });
        profile.fetchProfile(count);
        clients.auth.refreshSession(count);
        clients.auth.signIn("ada@example.com", "password", count);
        test::settle();
        while (auto* exchange = clients.session.pending({})) {
            exchange->answer(status, input);
            test::settle();
        }
        require(completions == 4, "each request completes once");
        std::ignore = signUpOutcome({.status = status, .body = input}, "ada@example.com", clients.scheduler.now());
    }
    std::ignore = QuotaStatus::parse(input);
    std::ignore = json::decode<RecognizeSpeechResponse>(input);
    std::ignore = json::decode<MergedProcessingResponse>(input);
}

QByteArrayList answerExamples()
{
    return {R"({"text":"a","rawText":"a","processedText":"b","usage":{"latencyMs":1},"timings":{"totalMs":2}})",
            R"({"access_token":"a","refresh_token":"r","token_type":"bearer","expires_in":60,"user":{"id":"u"}})",
            R"([{"plan":"pro","role":"admin","full_name":"Ada"}])",
            R"({"plan":"free","window_start":"2025-06-01T00:00:00Z","reset_at":"2025-07-01T00:00:00.5+08:00",)"
            R"("asr":{"used":1,"quota":2}})",
            R"({"error":"quota_exceeded","used":1,"quota":1,"reset_at":"2025-07-01T00:00:00Z"})",
            R"({"error":"audio_too_long","max_seconds":1e300,"msg":"m"})",
            "<!doctype html>"};
}

void readStreamEvent(const QByteArray& input)
{
    realtime::parseServerEvent(input);
}

QByteArrayList streamExamples()
{
    return {R"({"type":"conversation.item.input_audio_transcription.text","text":"a","stash":"b"})",
            R"({"type":"conversation.item.input_audio_transcription.completed","transcript":"a"})",
            R"({"type":"error","error":{"message":"m"}})", R"({"type":"session.finished"})"};
}

void readManifest(const QByteArray& input)
{
    const UpdateCheckResult result = evaluateManifestResponse(HttpResponse{.status = 200, .body = input}, "1.0.0", {},
                                                              QUrl("https://example.com/releases/latest.yml"));
    const auto* update = std::get_if<UpdateCheckResult::UpdateAvailable>(&result);
    require(!update || !update->downloadURL || isTrustworthyAddress(*update->downloadURL), "a download is secure");
}

QByteArrayList manifestExamples()
{
    return {"version: 1.4.0\npath: Tavelin-1.4.0.zip\nsha512: 00ff\n",
            "# note\ntag: 'v2.0'\r\nurl: http://127.0.0.1/a.zip"};
}

void readSignatureList(const QByteArray& input)
{
    const QTemporaryDir bundle;
    require(writePrivateFile(bundle.filePath("Contents/Signature.json"), input)
                && writePrivateFile(bundle.filePath("Contents/Info.json"), "{}"),
            "the bundle can be written");
    require(!signingIdentity(bundle.path()), "a list that nobody signed is refused");
}

QByteArrayList signatureExamples()
{
    return {R"({"listing":{"identifier":"a","publicKey":")" + QByteArray(64, '1')
            + R"(","files":[{"path":"Contents/Info.json","executable":false,"sha512":"00"}]},"signature":")"
            + QByteArray(128, '2') + "\"}"};
}

void readCallback(const QByteArray& input)
{
    Clients clients;
    clients.auth.handleAuthCallback(QUrl(QString::fromUtf8(input)), {});
    test::settle();
    require(!clients.store.loadSession() && clients.session.exchanges().empty(), "an unasked callback does nothing");
}

QByteArrayList callbackExamples()
{
    return {"tavelin://auth/callback?code=abc", "tavelin://auth/callback#access_token=a&refresh_token=b&expires_in=60"};
}

} // namespace

std::span<const Reader> readers()
{
    static constexpr Reader all[] = {
        {"csv", readCSV, csvExamples},
        {"stored-value", readStoredValue, storedExamples},
        {"backend-answer", readAnswer, answerExamples},
        {"stream-event", readStreamEvent, streamExamples},
        {"manifest", readManifest, manifestExamples},
        {"signature-list", readSignatureList, signatureExamples},
        {"callback-address", readCallback, callbackExamples},
    };
    return all;
}

} // namespace tavelin::fuzz
