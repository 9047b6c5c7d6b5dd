// Ed25519 signatures. Private keys are PEM, as `openssl genpkey -algorithm ed25519` writes them; the rest is raw bytes.
#pragma once

#include <QByteArray>

#include <optional>

namespace tavelin::ed25519 {

/// These two give nothing for anything but an unencrypted Ed25519 key.
std::optional<QByteArray> publicKey(const QByteArray& privateKey);
std::optional<QByteArray> sign(const QByteArray& message, const QByteArray& privateKey);

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

} // namespace tavelin::ed25519
