#include "platform/linux/AutostartLoginItem.h"

#include "base/Files.h"
#include "base/Format.h"
#include "platform/BuildValues.h"
#include "platform/linux/DesktopRegistration.h"

#include <QFile>

#include <filesystem>

namespace tavelin {
namespace {

QString desktopEntry(const QString& executablePath)
{
    return format("[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Tavelin\n"
                  "Icon={}\n"
                  "Exec={}\n"
                  "Terminal=false\n",
                  releaseBundleIdentifier, asExecArgument(executablePath));
}

} // namespace

AutostartLoginItem::AutostartLoginItem(const Folders& folders, QString executablePath)
    : m_entryPath(format("{}/autostart/{}.desktop", folders.configuration, releaseBundleIdentifier))
    , m_executablePath(std::move(executablePath))
{
}

std::expected<void, QString> AutostartLoginItem::registerLoginItem(bool enabled)
{
    if (enabled) {
        // Every start registers again; most have nothing to write, and should not wait for the disk.
        const QByteArray entry = desktopEntry(m_executablePath).toUtf8();
        if (readFile(m_entryPath).value_or(QByteArray()) == entry)
            return {};
        return writePrivateFile(m_entryPath, entry);
    }

    std::error_code error;
    std::filesystem::remove(QFile::encodeName(m_entryPath).toStdString(), error);
    if (error)
        return std::unexpected(QString::fromStdString(error.message()));
    return {};
}

} // namespace tavelin
