#include "update/UpdateScript.h"

#include "base/Files.h"
#include "base/Format.h"
#include "update/FileTree.h"
#include "update/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio> // RENAME_EXCHANGE

namespace tavelin {
namespace {

/// The copy goes beside the installed bundle, where it can be flushed to disk and then exchanged with it in one
/// rename (perl is always there to make the call that the shell tools lack). Two plain renames would leave a moment
/// with nothing at the installed path. The old copy is renamed before it is removed, so that a launch which finds the
/// incoming name knows that the swap never happened. The lock keeps such a launch from tidying up under our feet.
constexpr auto scriptPattern = R"sh(#!/bin/sh
trap '' HUP
DEST={}
STAGED={}
MARKER={}
NEW="$DEST.new"
OLD="$DEST.old"
launch() { exec 9>&-; setsid -f "$DEST/Contents/bin/tavelin"; }
roll_back() {
  rm -rf "$NEW"
  touch "$MARKER"
  launch
  exit 1
}
mkdir -p -m 700 "$(dirname "$MARKER")"
exec 9>>"$MARKER.lock"
flock 9
while kill -0 {} 2>/dev/null; do sleep 0.2; done
rm -rf "$DEST.bak" "$NEW" "$OLD"
if ! mkdir -m 700 "$NEW"; then
  launch
  exit 1
fi
cp -a "$STAGED/." "$NEW" && sync -f "$NEW" || roll_back
perl -e 'syscall({}, {}, $ARGV[0], {}, $ARGV[1], {}) == 0 or die "$!\n"' "$NEW" "$DEST" || roll_back
sync -f "$DEST"
mv -T "$NEW" "$OLD"
rm -rf "$OLD"
rm -rf "$(dirname "$STAGED")"
launch)sh";

/// Between single quotes nothing is special but the quote itself.
QString shellQuoted(QString text)
{
    return '\'' + text.replace('\'', R"('\'')") + '\'';
}

void removeFolder(const QString& path)
{
    if (const QFileInfo folder(path); folder.isDir() && !folder.isSymLink())
        QDir(path).removeRecursively();
}

} // namespace

QString updateScriptText(qint64 processID, const QString& destinationPath, const QString& stagedPath,
                         const QString& markerPath)
{
    return format(scriptPattern, shellQuoted(destinationPath), shellQuoted(stagedPath), shellQuoted(markerPath),
                  processID, SYS_renameat2, AT_FDCWD, AT_FDCWD, RENAME_EXCHANGE);
}

std::expected<void, QString> startUpdateScript(const StagedUpdate& staged, const QString& bundlePath,
                                               const Folders& folders)
{
    const QString path = staged.stagingDir + "/apply-update.sh";
    const QString script = updateScriptText(QCoreApplication::applicationPid(), QDir::cleanPath(bundlePath),
                                            QDir::cleanPath(staged.appPath), rollbackMarkerPath(folders));
    if (auto written = writePrivateFile(path, script.toUtf8()); !written)
        return written;

    QFile file(path);
    if (!file.setPermissions(executableMode))
        return std::unexpected(file.errorString());

    QProcess shell;
    shell.setProgram("/bin/sh");
    shell.setArguments({path});
    // Whoever reads our output may leave with us, and a complaint into a closed pipe would kill the shell half-way.
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    if (!shell.startDetached())
        return std::unexpected(shell.errorString());
    return {};
}

QString rollbackMarkerPath(const Folders& folders)
{
    return folders.applicationSupport + "/Tavelin/.update-rolled-back";
}

void undoInterruptedReplacement(const BuildValues& running, const Folders& folders)
{
    if (!running.bundlePath.endsWith(".app"))
        return;
    const int lock = open(QFile::encodeName(rollbackMarkerPath(folders) + ".lock").constData(), O_RDONLY | O_CLOEXEC);
    if (lock < 0)
        return; // No replacement has ever run.
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
        // Right after the swap the incoming name holds the outgoing copy, which is older than this one.
        const QString incoming = running.bundlePath + ".new";
        if (QFileInfo::exists(incoming)) {
            const std::optional<QString> version = bundleVersion(incoming);
            if (!version || compareVersions(*version, currentAppVersion(running)) >= 0)
                QFile(rollbackMarkerPath(folders)).open(QFile::WriteOnly);
            removeFolder(incoming);
        }
        removeFolder(running.bundlePath + ".old");
    }
    close(lock);
}

bool takeRollbackMarker(const Folders& folders)
{
    QFile marker(rollbackMarkerPath(folders));
    if (!marker.exists())
        return false;
    marker.remove();
    return true;
}

} // namespace tavelin
