/*
 * Pins down how the model records go to and from JSON: which keys are written, which may be
 * missing, and which values make a record fail. Texts that must load go through decoded(), and
 * texts that are valid JSON but must not become a record go through expectRejected(). Written JSON
 * is compared byte for byte, so the order of keys and the absence of unset optionals are part of
 * the contract. A few tests also cover rules that sit on the records themselves, such as cutoff
 * dates and session expiry.
 */
#include "base/Json.h"
#include "model/Account.h"
#include "model/AppToneProfile.h"
#include "model/DictationAccessList.h"
#include "model/DictationHistoryItem.h"
#include "model/GlobalShortcutChoices.h"
#include "model/LLMRequest.h"
#include "model/LLMResponse.h"
#include "model/QuotaStatus.h"
#include "model/UserPreferences.h"
#include "platform/BuildValues.h"
#include "support/common/Testing.h"

namespace tavelin::test {

namespace {

// Lower case on purpose to note: the expected texts hold the same ID in upper case, so encoding
// changes the case while decoding accepts either.
const QUuid someID = QUuid::fromString(QLatin1String("0a1b2c3d-0000-4000-8000-00000000abcd"));

template <class Record>
Record decoded(const QByteArray& text)
{
    // A text that fails to decode marks the test as failed and yields a default record, so the
    // caller's remaining checks still run. The error is read only when the expectation fails,
    // which is when there is one.
    const auto record = json::decode<Record>(text);
    EXPECT_TRUE(record) << text.constData() << ": " << record.error();
    return record.value_or(Record{});
}

template <class Record>
void expectRejected(std::initializer_list<const char*> texts)
{
    for (const char* text : texts) {
        // Without this check a typing mistake in the test's own text would count as a rejection by
        // the record.
        EXPECT_TRUE(json::parse(text)) << "not even JSON: " << text;
        EXPECT_FALSE(json::decode<Record>(text)) << text;
    }
}

} // namespace

TEST(UserPreferences, MissingKeysTakeTheDefaultsAndWrongOnesFailTheRecord)
{
    // A null counts as a missing key, and an unknown key is ignored.
    EXPECT_EQ(decoded<UserPreferences>(R"({"syncEnabled":null,"unknown":1})"), UserPreferences{});
    // Default preferences write 24 keys. An invite code that is set adds the 25th even though it
    // is empty, so being set decides, not having content.
    EXPECT_EQ(json::toValue(UserPreferences{}).size(), 24U);
    EXPECT_EQ(json::toValue(UserPreferences{.inviteCode = ""}).size(), 25U);
    // Enum values must match exactly, including their case, and there is no conversion between
    // types: neither "5" to a number nor 1 to a bool.
    expectRejected<UserPreferences>({R"({"historyRetention":"weekly"})", R"({"rewriteMode":"Natural"})",
                                     R"({"inviteCreditCents":"5"})", R"({"showInDock":1})", "[]"});
}

TEST(UserPreferences, LanguagesAreMadeCanonicalWhileDecoding)
{
    // The interface language keeps its stored spelling, while the other fields are mapped to
    // Chinese names. Of the four selected languages, "English" and "英文" merge into one, "繁"
    // becomes 繁体中文, and the unknown "x" ends up as 简体中文, which leaves three.
    const auto preferences = decoded<UserPreferences>(R"({"targetLanguage":"English","languageVariant":"台湾",
        "interfaceLanguage":"English","selectedOutputLanguages":["English","英文","繁","x"]})");
    EXPECT_EQ(preferences.targetLanguage, "英文");
    EXPECT_EQ(preferences.languageVariant, "繁体中文");
    EXPECT_EQ(preferences.interfaceLanguage, "English");
    EXPECT_THAT(preferences.selectedOutputLanguages, testing::ElementsAre("英文", "繁体中文", "简体中文"));

    // The entry under "chinese" wins over languageVariant, which serves when that entry is
    // missing. A value that is no Chinese variant, such as 英文, gives 简体中文. The unknown key "other"
    // is dropped, and "english" is filled in every time.
    const std::pair<const char*, const char*> chineseVariants[] = {
        {R"({"languageVariant":"繁体中文"})", "繁体中文"},
        {R"({"languageVariant":"繁体中文","preferredLanguageVariants":{"chinese":"简体中文"}})", "简体中文"},
        {R"({"languageVariant":"英文","preferredLanguageVariants":{"chinese":"香港","other":"x"}})", "繁体中文"},
        {R"({"preferredLanguageVariants":{"chinese":"英文"}})", "简体中文"},
    };
    for (const auto& [stored, chinese] : chineseVariants) {
        EXPECT_EQ(decoded<UserPreferences>(stored).preferredLanguageVariants,
                  (LanguageVariants{{"chinese", chinese}, {"english", "英文"}}))
            << stored;
    }
}

TEST(HistoryRetention, CutsOffByTheCalendar)
{
    const auto at = [](int month, int day) { return Date::fromDateTime(QDateTime({2025, month, day}, {10, 0})); };
    EXPECT_EQ(cutoffDate(HistoryRetention::oneDay, at(3, 31)), at(3, 30));
    EXPECT_EQ(cutoffDate(HistoryRetention::oneWeek, at(3, 31)), at(3, 24));
    // Months are calendar months: 31 February does not exist, so the day is clamped to the 28th.
    // Subtracting 30 days would give 1 March instead.
    EXPECT_EQ(cutoffDate(HistoryRetention::oneMonth, at(3, 31)), at(2, 28));
    // Keeping everything and keeping nothing both give no cutoff, so a caller has to tell these
    // two apart by the retention value itself.
    EXPECT_FALSE(cutoffDate(HistoryRetention::forever, at(3, 31)));
    EXPECT_FALSE(cutoffDate(HistoryRetention::never, at(3, 31)));
}

TEST(DictationHistoryItem, WritesItsTwelveRequiredKeysAndNoNulls)
{
    // The optional fields are left out instead of being written as null. The date is a plain
    // number of seconds with its fraction.
    EXPECT_EQ(json::encode(DictationHistoryItem{.id = someID, .createdAt = Date{100.5s}}),
              R"({"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","rawText":"","processedText":"",)"
              R"("targetAppName":"Unknown App","mode":"natural","status":"generated","inserted":false,)"
              R"("processingSource":"local","editedTextStatus":"not_extracted","editedTextAttempts":0,)"
              R"("createdAt":100.5,"revertedToRaw":false})");
}

TEST(DictationHistoryItem, SurvivesCodingWithItsNestedRecords)
{
    // The values are picked to be easy to lose: an empty string inside a nested record, a date
    // with microseconds, and an enum that is not the default.
    DictationHistoryItem item{
        .rawText = "你好",
        .status = DictationHistoryStatus::cancelled,
        .durationSeconds = 3,
        .modeMetadata = DictationModeMetadata{.dictionaryMatches = {{"Qt", ""}}},
        .clientMetadata = DictationClientMetadata::current({.information = {{"CFBundleVersion", "7"}}}),
        .debugMetadata = DictationDebugMetadata{.voiceInputSensitivity = VoiceInputSensitivity::quietSpeech},
        .microphoneDeviceInfo = MicrophoneDeviceInfo{.sourceSampleRate = 44'100},
        .createdAt = Date{771'234'567.123456s},
    };
    // The title is trimmed on the way in, and the false for editable must come back as false and
    // not as unset.
    item.setTarget(ActiveAppSnapshot::init("Editor", "editor", " a note \n"),
                   FocusedTextContext{.selectedText = "", .elementEditable = false});

    const auto again = decoded<DictationHistoryItem>(json::encode(item));
    EXPECT_EQ(again, item);
    EXPECT_EQ(again.targetWindowTitle, "a note");
    EXPECT_EQ(again.targetElementEditable, false);
    EXPECT_EQ(again.clientMetadata->buildNumber, "7");
    // Only the build number was supplied, so the version stays unset and does not turn into an
    // empty string.
    EXPECT_FALSE(again.clientMetadata->appVersion);
}

TEST(DictationHistoryItem, DerivesAMissingStatus)
{
    using enum DictationHistoryStatus;
    // A stored status wins, even over revertedToRaw; a null one is derived. Then a revert beats an
    // error, and an error beats an insertion. An empty message is no error, but a single space is
    // one, and the processing source decides between fallback and failed.
    const std::pair<const char*, DictationHistoryStatus> cases[] = {
        {"{}", generated},
        {R"({"status":null,"inserted":true,"errorMessage":""})", inserted},
        {R"({"inserted":true,"errorMessage":" ","processingSource":"cloud"})", failed},
        {R"({"errorMessage":"x","processingSource":"fallback"})", fallback},
        {R"({"errorMessage":"x","revertedToRaw":true})", reverted},
        {R"({"status":"generated","revertedToRaw":true})", generated},
    };
    for (const auto& [stored, status] : cases)
        EXPECT_EQ(decoded<DictationHistoryItem>(stored).status, status) << stored;
}

TEST(DictationHistoryItem, OneWrongValueFailsTheRecord)
{
    // Attempts must be whole and dates must be numbers. A fault inside clientMetadata is not
    // dropped along with that part but fails the whole item.
    expectRejected<DictationHistoryItem>({R"({"status":"Failed"})", R"({"editedTextStatus":"notExtracted"})",
                                          R"({"editedTextAttempts":1.5})", R"({"id":"7"})",
                                          R"({"createdAt":"2025-01-01T00:00:00Z"})",
                                          R"({"clientMetadata":{"clientName":"x","macOSVersion":"y"}})"});
}

TEST(DictionaryEntry, OldEntriesLoadAsOneTermWithAnIdentityAndADate)
{
    // In old entries the replacement holds the correct spelling, so "cute" with " Qt " loads as
    // the term "Qt". A blank replacement leaves the trimmed term in place.
    auto entries = decoded<std::vector<DictionaryEntry>>(
        R"([{"term":"cute","replacement":" Qt "},{"term":" ICU ","replacement":" ","createdAt":0}])");
    // Only entries without a date are stamped. The second one has the date 0, which is a real date
    // and must survive.
    stampUndated(entries, Date{9s});
    ASSERT_EQ(entries.size(), 2U);
    // Identities are made up during decoding, so the expected entry borrows the actual one; that
    // they differ is checked separately below.
    EXPECT_EQ(entries[0], (DictionaryEntry{.id = entries[0].id, .term = "Qt", .createdAt = Date{9s}}));
    EXPECT_EQ(entries[1], (DictionaryEntry{.id = entries[1].id, .term = "ICU", .createdAt = Date{0s}}));
    EXPECT_NE(entries[0].id, entries[1].id);
    expectRejected<DictionaryEntry>({"{}", R"({"term":"a","source":"Manual"})"});
}

TEST(SupabaseSession, IsUsableWhileMoreThanAMinuteRemains)
{
    const auto session = decoded<SupabaseSession>(R"({"accessToken":"t","tokenType":"bearer","expiresAt":100})");
    // The session expires at 100. At 39 there are 61 seconds left, which is enough; at 40 there
    // are exactly 60, which is not.
    EXPECT_TRUE(session.isUsable(Date{39s}));
    EXPECT_FALSE(session.isUsable(Date{40s}));
    // Without an expiry date the time does not matter, just whether there is a token, and a blank
    // token still counts as one.
    EXPECT_TRUE(SupabaseSession{.accessToken = " "}.isUsable(Date{}));
    EXPECT_FALSE(SupabaseSession{}.isUsable(Date{}));
}

TEST(Records, StrictOnesFillInNothing)
{
    expectRejected<SupabaseSession>({R"({"accessToken":"t"})"});
    // An unknown plan or a null one is an error here and does not fall back to the free plan.
    expectRejected<AccountProfile>({R"({"plan":"Pro","role":""})", R"({"plan":null,"role":""})"});
    expectRejected<ActiveAppSnapshot>({"{}"});
    expectRejected<AppToneProfile>(
        {R"({"appName":"a","rewriteMode":"natural","instruction":"","createdAt":1,"updatedAt":1})"});
    expectRejected<LLMResponse>({"{}", R"({"processedText":"","usage":{"latencyMs":12.5}})",
                                 R"({"processedText":"","blockTranslations":[1]})"});
    expectRejected<DictationAccessList>({R"({"mode":"blocklist","apps":[],"domains":[]})",
                                         R"({"mode":"all","apps":[],"domains":[],"blockSecureFields":true})"});
    // 65536 is one more than 16 bits can hold; it must be refused, not wrapped round to 0.
    expectRejected<RecordedShortcut>({R"({"keyCode":65536,"flagsRawValue":0,"keyLabel":"A"})"});
}

TEST(LLMRequest, WritesWhatTheBackendReads)
{
    // The window title is blank after trimming, so activeApp is written with its name alone. Empty
    // strings and lists inside the dictionary term are written all the same, since those fields
    // are not optional.
    const LLMRequest request{
        .action = LLMAction::translateText,
        .activeApp = ActiveAppSnapshot::init("Editor", std::nullopt, " \n"),
        .dictionaryTerms = {{.id = someID, .term = "Qt", .createdAt = Date{1s}}},
        .translationContext = TranslationContext::screenshotBatch,
        .blocks = std::vector<LLMTranslationBlock>{{"Hi", LLMTranslationBlock::Kind::paragraph}},
    };
    EXPECT_EQ(json::encode(request),
              R"({"action":"translate-text","rawText":"","rewriteMode":"natural","activeApp":{"name":"Editor"},)"
              R"("dictionaryTerms":[{"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","term":"Qt","replacement":"",)"
              R"("note":"","source":"manual","createdAt":1,"misrecognitions":[]}],)"
              R"("translationContext":"screenshot-batch","blocks":[{"text":"Hi","kind":"paragraph"}]})");
}

TEST(GlobalShortcutChoices, AnActionThatIsSwitchedOffStaysOff)
{
    // Switched off is stored as an empty object. If the key were left out, loading would bring the
    // default preset back. The flags 0x140000 appear in decimal as 1310720.
    const GlobalShortcutChoices choices{.handsFree = {}, .pasteLast = {.custom = RecordedShortcut{9, 0x140000, "V"}}};
    const QByteArray stored = json::encode(choices);
    EXPECT_EQ(stored,
              R"({"handsFree":{},"askAnything":{"preset":"fnShift"},"speakEnglish":{"preset":"fnSpace"},)"
              R"("pasteLast":{"custom":{"keyCode":9,"flagsRawValue":1310720,"keyLabel":"V"}},)"
              R"("translateSelection":{"preset":"controlCommandT"},)"
              R"("screenshotTranslate":{"preset":"controlCommandS"}})");
    EXPECT_EQ(decoded<GlobalShortcutChoices>(stored), choices);
}

TEST(QuotaStatus, ReadsTheBackendsAnswer)
{
    QByteArray answer = R"({"plan":"free","window_start":"2001-01-01T00:00:00Z",
        "reset_at":"2001-01-01T01:01:00.500+01:00","asr":{"used":1.5,"quota":60},"ai":null})";
    // Dates count from the start of 2001 in UTC: 01:01:00.5 at an offset of one hour is
    // 00:01:00.5, hence 60.5 seconds. A null bucket is the same as none.
    EXPECT_EQ(QuotaStatus::parse(answer), (QuotaStatus{"free", Date{0s}, Date{60.5s}, {1.5, 60}}));
    // The replacement changes the answer in place and leaves window_start as a bare date, which
    // fails the whole answer.
    EXPECT_FALSE(QuotaStatus::parse(answer.replace("T00:00:00Z", "")));
    EXPECT_FALSE(QuotaStatus::parse(R"({"plan":"free"})"));
}

} // namespace tavelin::test
