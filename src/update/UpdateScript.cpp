#include "update/UpdateScript.h"

#include "base/Files.h"
#include "base/Format.h"
#include "update/FileTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tavelin {
namespace {

constexpr auto scriptPattern = R"sh(#!/bin/sh
trap '' HUP
DEST={}
STAGED={}
MARKER={}
launch() { setsid -f "$DEST/Contents/bin/tavelin"; }
while kill -0 {} 2>/dev/null; do sleep 0.2; done
rm -rf "$DEST.bak"
if ! mv -T "$DEST" "$DEST.bak"; then
  launch
  exit 1
fi
if cp -a "$STAGED" "$DEST"; then
  rm -rf "$DEST.bak"
  rm -rf "$(dirname "$STAGED")"
  launch
else
  rm -rf "$DEST"
  mv -T "$DEST.bak" "$DEST"
  mkdir -p -m 700 "$(dirname "$MARKER")"
  touch "$MARKER"
  launch
  exit 1
fi)sh";

/// Between single quotes nothing is special but the quote itself.
QString shellQuoted(QString text)
{
    return '\'' + text.replace('\'', R"('\'')") + '\'';
}

} // namespace

QString updateScriptText(qint64 processID, const QString& destinationPath, const QString& stagedPath,
                         const QString& markerPath)
{
    return format(scriptPattern, shellQuoted(destinationPath), shellQuoted(stagedPath), shellQuoted(markerPath),
                  processID);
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

bool takeRollbackMarker(const Folders& folders)
{
    QFile marker(rollbackMarkerPath(folders));
    if (!marker.exists())
        return false;
    marker.remove();
    return true;
}

} // namespace tavelin
