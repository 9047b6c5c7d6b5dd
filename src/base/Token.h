// Secrets and digests as text that may stand in an address.
#pragma once

#include <QByteArray>
#include <QString>

namespace tavelin {

/// Without padding.
QString base64Url(const QByteArray& bytes);

/// 256 bits from the system's generator, as 43 characters.
QString randomToken();

} // namespace tavelin
