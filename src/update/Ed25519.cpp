/*
 * Wraps OpenSSL's EVP calls for Ed25519 in functions that work on byte arrays. publicKey and sign
 * both go through readPrivateKey and give nothing when it hands back a null key; verify builds its
 * key from raw bytes instead. The unique_ptr aliases free the OpenSSL objects on every path out.
 */
#include "update/Ed25519.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace tavelin::ed25519 {
namespace {

constexpr std::size_t publicKeySize = 32;
constexpr std::size_t signatureSize = 64;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const uchar* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

uchar* bufferOf(QByteArray& data)
{
    return reinterpret_cast<uchar*>(data.data());
}

Key readPrivateKey(const QByteArray& pem)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> source(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())), BIO_free);
    // Without a callback OpenSSL would ask for the passphrase on the terminal. Returning -1 makes
    // an encrypted key fail to load instead.
    const auto noPassphrase = [](char*, int, int, void*) { return -1; };
    Key key(PEM_read_bio_PrivateKey(source.get(), nullptr, noPassphrase, nullptr), EVP_PKEY_free);
    // PEM can hold other kinds of key, such as RSA, which would load here too.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

std::optional<QByteArray> publicKey(const QByteArray& privateKey)
{
    const Key key = readPrivateKey(privateKey);
    QByteArray raw(publicKeySize, '\0');
    std::size_t size = publicKeySize;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), bufferOf(raw), &size) != 1)
        return std::nullopt;
    return raw;
}

std::optional<QByteArray> sign(const QByteArray& message, const QByteArray& privateKey)
{
    const Key key = readPrivateKey(privateKey);
    const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray signature(signatureSize, '\0');
    std::size_t size = signatureSize;
    // The digest arguments are null because Ed25519 does its own hashing and takes the message in
    // one call.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), bufferOf(signature), &size, bytesOf(message), message.size()) != 1)
        return std::nullopt;
    return signature;
}

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // A key that is not 32 bytes long gives a null pointer, and verify returns false.
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), publicKey.size()),
                  EVP_PKEY_free);
    const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Only 1 means valid. OpenSSL may also return a negative value, which a plain truth test would
    // accept.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), bytesOf(signature), signature.size(), bytesOf(message), message.size()) == 1;
}

} // namespace tavelin::ed25519
