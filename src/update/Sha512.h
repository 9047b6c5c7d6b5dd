// The digest by which archives and the files of a bundle are checked.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavelin {

/// 128 hexadecimal digits in lower case.
QString sha512Hex(QByteArrayView bytes);
/// The expected digest may be in either case, with white space around it.
bool verifySHA512(QByteArrayView bytes, const QString& expected);

} // namespace tavelin
