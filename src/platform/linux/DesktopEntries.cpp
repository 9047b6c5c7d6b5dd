#include "platform/linux/DesktopEntries.h"

#include "base/Files.h"

#include <QDirIterator>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace tavelin {

namespace {

using Values = QHash<QByteArray, QByteArray>;

Values mainGroupOf(const QByteArray& content)
{
    Values values;
    bool inMainGroup = false;
    for (const QByteArray& line : content.split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line.trimmed() == "[Desktop Entry]";
        else if (const qsizetype equals = line.indexOf('='); inMainGroup && equals > 0)
            values.insert(line.first(equals).trimmed(), line.sliced(equals + 1).trimmed());
    }
    return values;
}

QString localizedName(const Values& values)
{
    const QByteArray locale = QLocale::system().name().toLatin1();
    const QByteArray language = locale.split('_').first();
    return QString::fromUtf8(
        values.value("Name[" + locale + "]", values.value("Name[" + language + "]", values.value("Name"))));
}

QString plainProgram(const QString& command)
{
    QStringList words = QProcess::splitCommand(command);
    words.removeIf([](const QString& word) { return word.startsWith('%'); });
    return words.size() == 1 ? QFileInfo(words.first()).fileName() : QString();
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    // A pipe or a device named like an entry would block the read.
    const bool isEntryFile = path.endsWith(".desktop") && QFileInfo(path).isFile();
    const Values values = mainGroupOf(isEntryFile ? readFile(path).value_or("") : "");
    if (values.value("Type") != "Application")
        return std::nullopt;
    const QString id = QFileInfo(path).completeBaseName();
    const QString name = localizedName(values);
    return DesktopEntry{
        .id = id,
        .name = name.isEmpty() ? id : name,
        .windowClass = QString::fromUtf8(values.value("StartupWMClass")),
        .program = plainProgram(QString::fromUtf8(values.value("Exec"))),
        .isTerminal = values.value("Categories").split(';').contains("TerminalEmulator"),
        .isListed = values.value("NoDisplay") != "true" && values.value("Hidden") != "true",
    };
}

Application DesktopEntries::applicationOf(const WindowIdentity& window)
{
    refresh();

    using Trait = QString (*)(const DesktopEntry&);
    const Trait id = [](const DesktopEntry& entry) { return entry.id; };
    const Trait windowClass = [](const DesktopEntry& entry) { return entry.windowClass; };
    const Trait lastWordOfID = [](const DesktopEntry& entry) { return entry.id.section('.', -1); };
    const Trait program = [](const DesktopEntry& entry) { return entry.program; };

    // The surest clue first.
    const std::pair<Trait, QString> clues[] = {
        {id, window.applicationID},      {windowClass, window.instanceName}, {id, window.className},
        {windowClass, window.className}, {lastWordOfID, window.className},   {program, window.className},
    };
    for (const auto& [trait, value] : clues) {
        for (const DesktopEntry& entry : m_entries) {
            if (!value.isEmpty() && trait(entry).compare(value, Qt::CaseInsensitive) == 0)
                return entry.application();
        }
    }
    if (window.className.isEmpty())
        return {};
    return {window.applicationID.isEmpty() ? window.className.toLower() : window.applicationID, window.className};
}

// Installing or removing an application changes its folder's time.
void DesktopEntries::refresh()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    std::vector<QDateTime> times;
    for (const QString& folder : folders)
        times.push_back(QFileInfo(folder).lastModified());
    if (times == std::exchange(m_folderTimes, times))
        return;

    m_entries.clear();
    QSet<QString> seen; // The user's own folder comes first, and overrides the system's.
    for (const QString& folder : folders) {
        for (QDirIterator files(folder, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
            std::optional<DesktopEntry> entry = DesktopEntry::read(files.next());
            if (entry && !seen.contains(entry->id)) {
                seen.insert(entry->id);
                m_entries.push_back(std::move(*entry));
            }
        }
    }
    std::ranges::sort(m_entries, {}, [](const DesktopEntry& entry) { return std::pair(!entry.isListed, entry.id); });
}

} // namespace tavelin
