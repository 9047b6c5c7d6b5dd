// Reading and replacing whole files.
#pragma once

#include <QByteArray>
#include <QString>

#include <expected>

namespace tavelin {

/// Errors are the system's description of the cause.
std::expected<QByteArray, QString> readFile(const QString& path);

/// Creates the folder and its missing parents with mode 0700.
std::expected<void, QString> makePrivateFolder(const QString& path);

/// Replaces the file atomically in a folder that exists. Whatever happens, even a kill or a power cut, the file
/// afterwards holds either its old or its new bytes. A new file gets the usual permissions.
std::expected<void, QString> replaceFile(const QString& path, QByteArrayView bytes);

/// The same with mode 0600, making its folder if need be.
std::expected<void, QString> writePrivateFile(const QString& path, QByteArrayView bytes);

} // namespace tavelin
