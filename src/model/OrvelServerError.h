// The decoded error body of one of the backend's functions: a variant of the cases below.
#pragma once

#include "base/Date.h"
#include "base/Variant.h"

#include <QByteArrayView>
#include <QString>

#include <variant>

namespace tavelin {

struct OrvelServerErrorCases {
    struct InvalidJwt {
        QString detail;
        bool operator==(const InvalidJwt&) const = default;
    };
    struct QuotaExceeded {
        QString plan;
        QString action;
        double used = 0;
        double quota = 0;
        Date resetAt;
        bool operator==(const QuotaExceeded&) const = default;
    };
    struct AudioTooLong {
        qint64 maxSeconds = 0;
        double gotSeconds = 0;
        bool operator==(const AudioTooLong&) const = default;
    };
    struct UnsupportedAudioFormat {
        QString mime;
        bool operator==(const UnsupportedAudioFormat&) const = default;
    };
    struct ProviderUnavailable {
        QString reason;
        bool operator==(const ProviderUnavailable&) const = default;
    };
    struct ProviderError {
        QString reason;
        bool operator==(const ProviderError&) const = default;
    };
    struct Gone {
        QString message;
        bool operator==(const Gone&) const = default;
    };
    struct Http {
        int status = 0;
        QString body;
        bool operator==(const Http&) const = default;
    };
    struct Decoding {
        QString detail;
        bool operator==(const Decoding&) const = default;
    };
    struct Network {
        QString detail;
        bool operator==(const Network&) const = default;
    };
    struct AuthRequired {
        bool operator==(const AuthRequired&) const = default;
    };
    struct AudioRequired {
        bool operator==(const AudioRequired&) const = default;
    };
};

struct OrvelServerError
    : OrvelServerErrorCases,
      std::variant<OrvelServerErrorCases::InvalidJwt, OrvelServerErrorCases::QuotaExceeded,
                   OrvelServerErrorCases::AudioTooLong, OrvelServerErrorCases::UnsupportedAudioFormat,
                   OrvelServerErrorCases::ProviderUnavailable, OrvelServerErrorCases::ProviderError,
                   OrvelServerErrorCases::Gone, OrvelServerErrorCases::Http, OrvelServerErrorCases::Decoding,
                   OrvelServerErrorCases::Network, OrvelServerErrorCases::AuthRequired,
                   OrvelServerErrorCases::AudioRequired> {
    using variant::variant;

    /// Never fails: a body without a known error code gives `Http`. `now` stands in for a missing reset time.
    static OrvelServerError parse(int status, QByteArrayView data, Date now);

    /// The case and its values, such as `providerError(reason: "timeout")`, for logs and detail lines.
    QString description() const;
};

} // namespace tavelin
