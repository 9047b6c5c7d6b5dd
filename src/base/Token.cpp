/*
 * Draws random bytes from the system's generator and writes them in Base64's URL alphabet.
 */
#include "base/Token.h"

#include <QRandomGenerator>

#include <array>

namespace tavelin {

QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomToken()
{
    std::array<quint32, 8> entropy{};
    QRandomGenerator::system()->generate(entropy.begin(), entropy.end());
    // 32 bytes make 44 Base64 characters, the last being padding.
    return base64Url({reinterpret_cast<const char*>(entropy.data()), sizeof entropy});
}

} // namespace tavelin
