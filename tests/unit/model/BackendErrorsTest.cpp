/*
 * Pins how failed backend answers become typed errors and short messages, and how build values
 * become a configuration and a pricing link. A response body goes through OrvelServerError::parse,
 * which picks an error by its JSON code or keeps status and body, while OrvelServiceError words a
 * status and body for the user. Both quote server text under the same limits, which the tests
 * compare across the two. The configuration tests are independent of this and work on BuildValues
 * alone.
 */
#include "base/Format.h"
#include "model/BackendConfiguration.h"
#include "model/OrvelServerError.h"
#include "model/OrvelServiceError.h"
#include "support/common/Testing.h"

namespace tavelin::test {

TEST(OrvelServiceError, QuotesTheStartOfABodyButNeverAPage)
{
    // Surrounding blanks are ignored and the HTML test disregards case, so "<HTML>" leaves only
    // the status. The braces in "broken {}" must come through formatting untouched. A thumbs-up
    // takes two UTF-16 units, so 200 of them are 400 units: the limit counts characters, not
    // units.
    const std::tuple<int, QString, QString> cases[] = {
        {503, " \n<!DOCTYPE html><p>Oops", "服务暂时繁忙（503），请稍后重试"},
        {502, "", "服务暂时繁忙（502），请稍后重试"},
        {404, "<HTML>", "服务返回 404"},
        {401, "  ", "服务返回 401"},
        {500, " broken {} ", "服务返回 500: broken {}"},
        {400, QString("👍").repeated(250), "服务返回 400: " + QString("👍").repeated(200)},
    };
    for (const auto& [status, body, message] : cases)
        EXPECT_EQ(OrvelServiceError(OrvelServiceError::Server{status, body}).errorDescription(), message);
}

TEST(OrvelServerError, ReadsTheCodeAndDefaultsWhatIsMissingOrMistyped)
{
    using Error = OrvelServerError;
    // Deliberately unlike any time in the bodies, so a result of 77 s shows that the fallback was
    // used. Dates count from the start of 2001: 00:01:40.250 on that day is 100.25 s.
    constexpr Date now{77s};
    // Wrong types fall back field by field: a plan of 3 becomes "unknown" and a used of "9"
    // becomes 0, yet a quota of true counts as 1. A missing max_seconds means 300, 120.9 loses its
    // fraction, and 1e300 stops at INT64_MAX instead of overflowing. A reset_at without a time of
    // day gives now.
    const std::pair<const char*, Error> cases[] = {
        {R"({"error":"quota_exceeded","plan":"free","action":"asr","used":6.5,"quota":true,
             "reset_at":"2001-01-01T00:01:40.250Z"})",
         Error::QuotaExceeded{"free", "asr", 6.5, 1, Date{100.25s}}},
        {R"({"error":"quota_exceeded","plan":3,"used":"9","reset_at":"2030-01-01"})",
         Error::QuotaExceeded{"unknown", "unknown", 0, 0, now}},
        {R"({"error":"audio_too_long","got_seconds":612.5})", Error::AudioTooLong{300, 612.5}},
        {R"({"error":"audio_too_long","max_seconds":120.9})", Error::AudioTooLong{120, 0}},
        {R"({"error":"audio_too_long","max_seconds":1e300})", Error::AudioTooLong{INT64_MAX, 0}},
        {R"({"error":"invalid_jwt","detail":"old"})", Error::InvalidJwt{"old"}},
        {R"({"error":"unsupported_audio_format","mime":"audio/ogg"})", Error::UnsupportedAudioFormat{"audio/ogg"}},
        {R"({"error":"provider_unavailable"})", Error::ProviderUnavailable{}},
        {R"({"error":"provider_error","reason":"slow"})", Error::ProviderError{"slow"}},
        {R"({"error":"gone","message":"update"})", Error::Gone{"update"}},
        {R"({"error":"auth_required"})", Error::AuthRequired{}},
        {R"({"error":"audio_required"})", Error::AudioRequired{}},
        {"\xFF\xFE", Error::Http{402, ""}},
    };
    for (const auto& [body, expected] : cases) {
        // The status is 402 for every body, so the code alone selects the error; only the last
        // body, which is not valid UTF-8, falls back to the status.
        const Error parsed = Error::parse(402, body, now);
        EXPECT_TRUE(parsed == expected) << body << " gave " << parsed.description();
    }
    // Codes match by exact case and must be strings. Everything else, including valid JSON of
    // another shape, keeps its status and body.
    for (const char* body : {R"({"error":"AUTH_REQUIRED"})", R"({"error":1})", "{}", "[]", "plain", ""})
        EXPECT_TRUE(Error::parse(400, body, now) == Error(Error::Http{400, body})) << body;
}

TEST(OrvelServerError, EveryTextThatTheServerChoosesIsCutToItsFirst200Characters)
{
    using Error = OrvelServerError;
    constexpr Date now{77s};
    const QString told = QString("错").repeated(250);
    const QString kept = QString("错").repeated(200);
    // The outer braces are left off because format would read them as placeholders; they are added
    // just before parsing.
    const std::pair<QString, Error> cases[] = {
        {format(R"("error":"provider_error","reason":"{}")", told), Error::ProviderError{kept}},
        {format(R"("error":"provider_unavailable","reason":"{}")", told), Error::ProviderUnavailable{kept}},
        {format(R"("error":"gone","message":"{}")", told), Error::Gone{kept}},
        {format(R"("error":"invalid_jwt","detail":"{}")", told), Error::InvalidJwt{kept}},
        {format(R"("error":"unsupported_audio_format","mime":"{}")", told), Error::UnsupportedAudioFormat{kept}},
        {format(R"("error":"quota_exceeded","plan":"{}","action":"{}")", told, told),
         Error::QuotaExceeded{kept, kept, 0, 0, now}},
    };
    for (const auto& [members, expected] : cases) {
        const Error parsed = Error::parse(502, ('{' + members + '}').toUtf8(), now);
        // Prints only sizes and a short prefix, since the full texts run to hundreds of
        // characters.
        EXPECT_TRUE(parsed == expected) << members.left(40) << " gave " << parsed.description().size();
    }

    // A plain body is kept whole, for its message to quote as it does; the description quotes it the same way.
    const Error plain = Error::parse(400, ("\n" + told).toUtf8(), now);
    EXPECT_EQ(plain.description(), format(R"(http(status: 400, body: "{}"))", kept));
}

TEST(OrvelServerError, ATextOfOneEndlessCharacterIsCutToAFewHundredUnits)
{
    using Error = OrvelServerError;
    // A letter with its combining accents counts as one character, so this text of 500,001 units
    // is far below a limit of 200 characters. Only a second limit, in units, can shorten it.
    const QString accents = "a" + QString(u'\u0301').repeated(500'000);
    // Joiners fuse the emoji into one character too, here of 2 + 3 × 100,000 units, and add
    // surrogate pairs that a cut could split.
    const QString joined = "👨" + QString("\u200D👩").repeated(100'000);
    for (const QString& told : {accents, joined}) {
        const QString members = format(R"("error":"provider_error","reason":"{}")", told);
        const Error parsed = Error::parse(502, ('{' + members + '}').toUtf8(), {});
        const QString kept = std::get<Error::ProviderError>(parsed).reason;
        EXPECT_TRUE(told.startsWith(kept));
        // The limit is 800 units; 799 is allowed for a cut that drops half a surrogate pair.
        EXPECT_GE(kept.size(), 799);
        EXPECT_LE(kept.size(), 800);
        EXPECT_FALSE(kept.back().isHighSurrogate());

        const QString message = OrvelServiceError(OrvelServiceError::Server{400, told}).errorDescription();
        EXPECT_EQ(message, "服务返回 400: " + kept);
        // The wording around the body takes 27 units, so 800 quoted units make 827.
        EXPECT_LE(Error(Error::Http{400, told}).description().size(), 830);
    }
}

TEST(BackendConfiguration, BlankValuesAndPlaceholdersKeepRequestsAtHome)
{
    const BuildValues real{.backendURL = "https://backend.example", .publishableKey = "key"};
    EXPECT_TRUE(backendCredentialsPresent(real));
    EXPECT_TRUE(isBackendConfigured(real));

    // Either value alone is not enough, whichever is missing.
    for (const BuildValues& half : {BuildValues{.backendURL = real.backendURL}, BuildValues{.publishableKey = "key"}}) {
        EXPECT_FALSE(backendCredentialsPresent(half));
        EXPECT_FALSE(isBackendConfigured(half));
    }
    // Values made only of white space count as missing.
    EXPECT_FALSE(backendCredentialsPresent("   ", "key"));
    EXPECT_FALSE(backendCredentialsPresent(real.backendURL, "\n"));
}

TEST(BackendConfiguration, ThePricingLinkCarriesCodesAsValuesOnly)
{
    const BuildValues build{.webURL = "https://web.example"};
    // The code is trimmed, then its reserved characters are escaped, so "&plan=free" can't add a
    // second plan. The percent sign is escaped as well: "%41" becomes "%2541" and is not read as
    // "A".
    EXPECT_EQ(pricingPageURL(build, true, " a&plan=free+%41# ").value().toEncoded(),
              "https://web.example/pricing?plan=pro&invite=a%26plan%3Dfree%2B%2541%23");
    // A blank invite leaves out its parameter altogether instead of sending an empty one.
    EXPECT_EQ(pricingPageURL(build, false, "  ", "SALE").value().toEncoded(),
              "https://web.example/pricing?plan=free&promo=SALE");
    // A host with spaces makes the address invalid, and the result is then empty, not a broken
    // link.
    EXPECT_FALSE(pricingPageURL({.webURL = "https://not a host"}, true));
}

} // namespace tavelin::test
