/*
 * Reads a quota answer in two steps: JSON is decoded into a private struct that still has its
 * dates as strings, then `parse` converts these and builds the public value. A failure in either
 * step returns a text instead.
 */
#include "model/QuotaStatus.h"

#include "base/Json.h"

namespace tavelin {

namespace {

// Keeping the dates as strings lets a bad one be reported by its JSON key.
struct QuotaAnswer {
    QString plan;
    QString windowStart;
    QString resetAt;
    QuotaBucket asr;
    std::optional<QuotaBucket> ai;

    static constexpr auto jsonFields()
    {
        using T = QuotaAnswer;
        return json::Fields{
            json::field("plan", &T::plan),
            json::field("window_start", &T::windowStart),
            json::field("reset_at", &T::resetAt),
            json::field("asr", &T::asr),
            json::field("ai", &T::ai),
        };
    }
};

} // namespace

std::expected<QuotaStatus, QString> QuotaStatus::parse(QByteArrayView body)
{
    const auto answer = json::decode<QuotaAnswer>(body);
    if (!answer)
        return std::unexpected(answer.error());
    const std::optional<Date> start = parseIso8601(answer->windowStart);
    const std::optional<Date> reset = parseIso8601(answer->resetAt);
    // If both dates are bad, the message names "window_start"; "reset_at" is named only when the
    // start was fine.
    if (!start || !reset)
        return std::unexpected(QString(start ? "reset_at" : "window_start") + ": expected a date and time");
    return QuotaStatus{answer->plan, *start, *reset, answer->asr, answer->ai};
}

} // namespace tavelin
