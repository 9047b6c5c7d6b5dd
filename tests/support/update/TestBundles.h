// Keys, small signed bundles and their archives, made afresh by each test.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace tavelin::test {

/// A new Ed25519 private key in PEM form.
QByteArray makeSigningKey();

/// A signed release bundle whose program writes its version into a file named as the bundle plus ".launched".
void makeBundle(const QString& bundlePath, const QString& version, const QByteArray& key);

/// A zip of the entries, which are named relative to the folder and stored so. Links stay links.
QByteArray zipOf(const QString& folder, const QStringList& entries);

} // namespace tavelin::test
