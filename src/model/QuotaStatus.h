// How much of its allowance the account has used in the current window.
#pragma once

#include "base/Date.h"
#include "base/JsonFields.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>

namespace tavelin {

struct QuotaBucket {
    double used = 0;
    double quota = 0;

    bool operator==(const QuotaBucket&) const = default;

    static constexpr auto jsonFields()
    {
        using T = QuotaBucket;
        return json::Fields{
            json::field("used", &T::used),
            json::field("quota", &T::quota),
        };
    }
};

struct QuotaStatus {
    QString plan; ///< "anonymous" for a user who is not signed in.
    Date windowStart;
    Date resetAt;
    QuotaBucket asr; ///< In seconds of speech.
    std::optional<QuotaBucket> ai; ///< In tokens.

    /// Reads the answer of the "quota-status" function. The error says what was wrong with it.
    static std::expected<QuotaStatus, QString> parse(QByteArrayView body);

    bool operator==(const QuotaStatus&) const = default;
};

} // namespace tavelin
