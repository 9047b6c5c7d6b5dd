#include "platform/linux/DesktopRegistration.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Regex.h"
#include "platform/BuildValues.h"
#include "platform/Folders.h"
#include "platform/Workspace.h"

namespace tavelin {
namespace {

/// Whether the file had to be written.
std::expected<bool, QString> update(const QString& path, const QByteArray& content)
{
    if (readFile(path).value_or(QByteArray()) == content)
        return false;
    if (const auto written = writePrivateFile(path, content); !written)
        return std::unexpected(written.error());
    return true;
}

} // namespace

QString asExecArgument(QString path)
{
    // Outside the big desktops `xdg-open` cannot read quotes, so a path that needs none gets none.
    if (!Regex("[^A-Za-z0-9/._+-]").isFoundIn(path))
        return path;

    // A reader undoes three layers, last to first: field codes, the quoting of arguments, and the escapes of any value.
    path.replace('%', "%%");
    for (const char* reserved : {"\\", "\"", "`", "$"})
        path.replace(reserved, QString('\\') + reserved);
    path.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r").replace('\t', "\\t");
    return '"' + path + '"';
}

std::expected<void, QString> installDesktopEntry(const QString& resourceFolder, const QString& launcher,
                                                 const Folders& folders, Workspace& workspace)
{
    const QString entryName = format("{}.desktop", releaseBundleIdentifier);
    const QString iconName = format("{}.svg", releaseBundleIdentifier);
    auto entry = readFile(resourceFolder + '/' + entryName);
    const auto icon = readFile(resourceFolder + '/' + iconName);
    if (!entry || !icon)
        return std::unexpected(entry ? icon.error() : entry.error());
    entry->replace("\nExec=tavelin", format("\nExec={}", asExecArgument(launcher)).toUtf8());

    const QString& data = folders.applicationSupport;
    if (const auto iconChanged = update(format("{}/icons/hicolor/scalable/apps/{}", data, iconName), *icon);
        !iconChanged)
        return std::unexpected(iconChanged.error());
    const auto entryChanged = update(format("{}/applications/{}", data, entryName), *entry);
    if (!entryChanged)
        return std::unexpected(entryChanged.error());
    if (*entryChanged && !workspace.launch("xdg-mime", {"default", entryName, "x-scheme-handler/tavelin"}))
        return std::unexpected("xdg-mime could not be started");
    return {};
}

} // namespace tavelin
