// The signature of a `Tavelin.app` folder. "Contents/Signature.json" holds the bundle's identifier, a public key and a
// sorted list of every other file (path, execute bit, SHA-512), signed with that key.
//
// These functions read the whole bundle: call them on a worker, unless the application is about to quit.
#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

namespace tavelin {

struct SigningIdentity {
    QString identifier;
    QString teamIdentifier; ///< The SHA-256 fingerprint of the public key.

    bool operator==(const SigningIdentity&) const = default;
};

/// Signs the bundle as it is now, with an Ed25519 key in PEM form. Errors, here and below, say what is wrong.
std::expected<void, QString> signBundle(const QString& bundlePath, const QString& identifier,
                                        const QByteArray& privateKey);

/// Who signed the bundle, provided that the signature verifies and the folder holds exactly the listed files.
std::expected<SigningIdentity, QString> signingIdentity(const QString& bundlePath);

/// Whether both are valid and have one identity. An unsigned running copy trusts nobody.
bool hasValidCodeSignature(const QString& stagedBundlePath, const QString& runningBundlePath);

} // namespace tavelin
