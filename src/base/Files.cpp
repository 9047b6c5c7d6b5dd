#include "base/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace tavelin {
namespace {

std::expected<void, QString> replace(const QString& path, QByteArrayView bytes,
                                     std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(*permissions)))
        return std::unexpected(file.errorString());
    // Qt 6.4 does not notice a failure of the flush inside `commit`, and would put a cut file in place. Nor does it
    // name the cause of a write that stops part of the way, as on a full disk.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return std::unexpected(qt_error_string(errno));
    if (!file.commit())
        return std::unexpected(file.errorString());
    return {};
}

} // namespace

std::expected<QByteArray, QString> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(file.errorString());
    return bytes;
}

std::expected<void, QString> makePrivateFolder(const QString& path)
{
    const QFileInfo folder(QDir::cleanPath(path));
    if (folder.isDir())
        return {};
    if (auto parent = makePrivateFolder(folder.absolutePath()); !parent)
        return parent;
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir().mkdir(folder.absoluteFilePath(), ownerOnly) && !QFileInfo(path).isDir())
        return std::unexpected("cannot create the folder " + path);
    return {};
}

std::expected<void, QString> replaceFile(const QString& path, QByteArrayView bytes)
{
    return replace(path, bytes, std::nullopt);
}

std::expected<void, QString> writePrivateFile(const QString& path, QByteArrayView bytes)
{
    if (auto folder = makePrivateFolder(QFileInfo(path).absolutePath()); !folder)
        return folder;
    return replace(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace tavelin
