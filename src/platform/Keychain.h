// The user's secrets, in the care of the system.
#pragma once

#include "base/Callback.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace tavelin {

struct KeychainItem {
    QString service;
    QString account;
};

/// An error is a description of the cause, and never holds a secret.
using KeychainStatus = std::expected<void, QString>;
/// Nothing when there is no such item. A keychain that is locked or missing gives an error instead.
using KeychainLookup = std::expected<std::optional<QByteArray>, QString>;

/// Main thread only. Operations take effect in the order of the calls, and their completions are queued in that order.
class Keychain {
public:
    virtual ~Keychain() = default;

    virtual void read(const KeychainItem& item, Callback<KeychainLookup> completion) = 0;
    /// Replaces the secret in place, so that a failure leaves the old one.
    virtual void write(const KeychainItem& item, const QByteArray& secret, Callback<KeychainStatus> completion) = 0;
    /// Removing an absent item succeeds.
    virtual void remove(const KeychainItem& item, Callback<KeychainStatus> completion) = 0;
};

} // namespace tavelin
