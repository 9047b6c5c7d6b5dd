// Makes what a release consists of: the signed bundle, its archive, and the manifest that announces it.
#pragma once

#include <QString>

#include <map>

namespace tavelin::packager {

struct Release {
    QString programPath;
    QString resourcesFolder; ///< Holds the desktop file and the icon.
    /// The modules that the program loads as it needs them, which go to lib/tavelin beside its folder.
    QString modulesFolder;
    QString keyPath;
    /// The information file; it must name the version and the bundle's identifier.
    std::map<QString, QString> information;
};

/// Replaces an earlier release in the folder, once the new one is complete. Throws `std::runtime_error`.
void package(const Release& release, const QString& outputFolder);

} // namespace tavelin::packager
