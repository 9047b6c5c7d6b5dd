/*
 * Turns a failed backend call into one case of a variant, and prints any case as one line of text.
 * `parse` hands the JSON body to `codedError`, where the string under "error" picks the case and
 * the other keys fill it. A body that yields no case there becomes `Http` with its status and full
 * text. Strings read from JSON are cut by `serverQuote` as they are read, while an `Http` body is
 * cut only when `description` prints it.
 */
#include "model/OrvelServerError.h"

#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "model/OrvelServiceError.h"

namespace tavelin {

namespace {

// Used when an "audio_too_long" answer names no limit: `{"error": "audio_too_long"}` gives
// maxSeconds 300 and gotSeconds 0.
constexpr double usualMaximumAudioSeconds = 300;

std::optional<OrvelServerError> codedError(const json::Value& body, Date now)
{
    // Each string of a coded case passes through here, so none is stored longer than `serverQuote`
    // allows. The code itself does too, which cannot spoil a match, as the known codes are far
    // shorter than the limit.
    const auto words = [&](const char* key, const char* fallback = "") {
        return serverQuote(json::member<QString>(body, key).value_or(fallback));
    };
    // A boolean is asked for first and counts as 1 or 0, so `"used": true` reads as 1.0 and not as
    // the fallback.
    const auto number = [&](const char* key, double fallback = 0) {
        if (const std::optional<bool> flag = json::member<bool>(body, key))
            return *flag ? 1.0 : 0.0;
        return json::member<double>(body, key).value_or(fallback);
    };

    using Error = OrvelServerError;
    const QString code = words("error");
    if (code == "invalid_jwt")
        return Error::InvalidJwt{words("detail")};
    if (code == "quota_exceeded") {
        // A reset time that does not parse becomes `now`, so `resetAt` holds a date in either
        // case. Plan and action say "unknown" when missing, where the other cases leave their text
        // empty.
        return Error::QuotaExceeded{words("plan", "unknown"), words("action", "unknown"), number("used"),
                                    number("quota"), parseIso8601(words("reset_at")).value_or(now)};
    }
    // The limit arrives as a double and is stored as a whole number. `clampedCast` does this
    // because a plain cast of a double outside the range of qint64 is undefined. The measured
    // length keeps its fraction.
    if (code == "audio_too_long")
        return Error::AudioTooLong{clampedCast<qint64>(number("max_seconds", usualMaximumAudioSeconds)),
                                   number("got_seconds")};
    if (code == "unsupported_audio_format")
        return Error::UnsupportedAudioFormat{words("mime")};
    if (code == "provider_unavailable")
        return Error::ProviderUnavailable{words("reason")};
    if (code == "provider_error")
        return Error::ProviderError{words("reason")};
    if (code == "gone")
        return Error::Gone{words("message")};
    if (code == "auth_required")
        return Error::AuthRequired{};
    if (code == "audio_required")
        return Error::AudioRequired{};
    // A body without an "error" string ends here too, since `words` then gives an empty code,
    // which equals none of the above.
    return std::nullopt;
}

} // namespace

OrvelServerError OrvelServerError::parse(int status, QByteArrayView data, Date now)
{
    // The status plays no part in choosing a coded case and is not kept in one; only `Http`
    // carries it.
    if (const auto body = json::parse(data)) {
        if (std::optional<OrvelServerError> error = codedError(*body, now))
            return std::move(*error);
    }
    // Reached for a body that is not JSON as well as for JSON without a known code. If the bytes
    // give no text, the body is empty and the status is all that remains.
    return Http{status, text::fromUtf8(data).value_or("")};
}

QString OrvelServerError::description() const
{
    // Each of the twelve cases has its handler here, so a case added to the variant needs one as
    // well.
    return match(
        *this, [](const InvalidJwt& error) { return format(R"(invalidJwt(detail: "{}"))", error.detail); },
        [](const QuotaExceeded& error) {
            return format(R"(quotaExceeded(plan: "{}", action: "{}", used: {}, quota: {}, resetAt: {}))", error.plan,
                          error.action, fixed(error.used, 1), fixed(error.quota, 1), formatIso8601(error.resetAt));
        },
        [](const AudioTooLong& error) {
            return format("audioTooLong(maxSeconds: {}, gotSeconds: {})", error.maxSeconds, fixed(error.gotSeconds, 1));
        },
        [](const UnsupportedAudioFormat& error) { return format(R"(unsupportedAudioFormat(mime: "{}"))", error.mime); },
        [](const ProviderUnavailable& error) { return format(R"(providerUnavailable(reason: "{}"))", error.reason); },
        [](const ProviderError& error) { return format(R"(providerError(reason: "{}"))", error.reason); },
        [](const Gone& error) { return format(R"(gone(message: "{}"))", error.message); },
        [](const Http& error) {
            // The body was stored whole, so it is shortened here. Trimming comes first, so that
            // leading blanks do not use up the quoted length.
            return format(R"(http(status: {}, body: "{}"))", error.status, serverQuote(error.body.trimmed()));
        },
        [](const Decoding& error) { return format(R"(decoding(detail: "{}"))", error.detail); },
        [](const Network& error) { return format(R"(network(detail: "{}"))", error.detail); },
        [](AuthRequired) { return QString("authRequired"); }, [](AudioRequired) { return QString("audioRequired"); });
}

} // namespace tavelin
