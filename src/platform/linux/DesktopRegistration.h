// Makes this copy of the application known to the user's desktop: its launcher entry with the actions of its menu, its
// icon, and its claim on "tavelin:" addresses.
#pragma once

#include <QString>

#include <expected>

namespace tavelin {

class Workspace;
struct Folders;

/// The path as the first word of an `Exec` line.
QString asExecArgument(QString path);

/// Installs the desktop file and the icon from the resource folder, with `launcher` as the program. Writes nothing
/// when they are up to date, so every start may call it.
std::expected<void, QString> installDesktopEntry(const QString& resourceFolder, const QString& launcher,
                                                 const Folders& folders, Workspace& workspace);

} // namespace tavelin
