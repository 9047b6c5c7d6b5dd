/*
 * Hashes a buffer with OpenSSL's one-shot SHA512 and compares digests as lower-case hexadecimal
 * text, which is why the expected one is trimmed and lowered first.
 */
#include "update/Sha512.h"

#include <openssl/sha.h>

namespace tavelin {

QString sha512Hex(QByteArrayView bytes)
{
    QByteArray digest(SHA512_DIGEST_LENGTH, '\0');
    SHA512(reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), reinterpret_cast<uchar*>(digest.data()));
    return QString::fromLatin1(digest.toHex());
}

bool verifySHA512(QByteArrayView bytes, const QString& expected)
{
    return sha512Hex(bytes) == expected.trimmed().toLower();
}

} // namespace tavelin
