// What can go wrong on the client's side of a service: a variant of the cases below.
#pragma once

#include "base/Variant.h"

#include <QString>

#include <variant>

namespace tavelin {

struct OrvelServiceErrorCases {
    struct Network {
        QString description;
        bool operator==(const Network&) const = default;
    };
    struct Server {
        int status = 0;
        QString body;
        bool operator==(const Server&) const = default;
    };
    struct Auth {
        QString message;
        bool operator==(const Auth&) const = default;
    };
    struct MissingSupabaseConfig {
        bool operator==(const MissingSupabaseConfig&) const = default;
    };
    struct MissingSession {
        bool operator==(const MissingSession&) const = default;
    };
    struct InvalidURL {
        bool operator==(const InvalidURL&) const = default;
    };
    struct EmptySelection {
        bool operator==(const EmptySelection&) const = default;
    };
    struct EmailNotConfirmed {
        bool operator==(const EmailNotConfirmed&) const = default;
    };
    struct InvalidCredentials {
        bool operator==(const InvalidCredentials&) const = default;
    };
};

struct OrvelServiceError
    : OrvelServiceErrorCases,
      std::variant<OrvelServiceErrorCases::Network, OrvelServiceErrorCases::Server, OrvelServiceErrorCases::Auth,
                   OrvelServiceErrorCases::MissingSupabaseConfig, OrvelServiceErrorCases::MissingSession,
                   OrvelServiceErrorCases::InvalidURL, OrvelServiceErrorCases::EmptySelection,
                   OrvelServiceErrorCases::EmailNotConfirmed, OrvelServiceErrorCases::InvalidCredentials> {
    using variant::variant;

    /// For the user; Chinese in both interface languages.
    QString errorDescription() const;

    /// Quotes the start of the body, but never a gateway's HTML page.
    static QString serverMessage(int status, const QString& body);
};

/// As much of a text that a server chose as we repeat anywhere: its first 200 characters, and no more than 800 UTF-16
/// units even when one character carries endless marks. The server decides what its details say, but not how long our
/// messages, log lines and history items grow.
QString serverQuote(QStringView text);

} // namespace tavelin
