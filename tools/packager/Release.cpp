/*
 * Builds a release in a draft folder inside the output folder and moves it into place when it is
 * complete. The bundle is filled and signed, then zipped, and the zip is hashed for the manifest,
 * so each step needs the result of the one before. Failures are thrown, and until the final moves
 * begin they leave the bundle, archive and manifest of an earlier release as they were.
 */
#include "tools/packager/Release.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Regex.h"
#include "platform/BuildValues.h"
#include "update/BundleSignature.h"
#include "update/FileTree.h"
#include "update/Sha512.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <stdexcept>

namespace tavelin::packager {
namespace {

constexpr auto bundleName = "Tavelin.app";
constexpr auto manifestName = "latest.yml";
/// Where the program looks for its modules, beside its own folder.
const QString modulesFolder = "Contents/lib/tavelin/";

[[noreturn]] void fail(const QString& subject, const QString& reason)
{
    throw std::runtime_error(format("{}: {}", subject, reason).toStdString());
}

QByteArray contentsOf(const QString& path)
{
    const auto bytes = readFile(path);
    if (!bytes)
        fail(path, bytes.error());
    return *bytes;
}

void write(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = readableMode)
{
    // Makes the missing parent folders, so the bundle's layout arises from the paths written into
    // it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // The flush brings out an error in bytes still buffered, such as a full disk, while it can be
    // reported.
    if (!file.open(QFile::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.setPermissions(permissions))
        fail(path, file.errorString());
}

void makeBundle(const Release& release, const QDir& bundle)
{
    write(bundle.filePath("Contents/Info.json"), json::encode(release.information));
    write(bundle.filePath("Contents/bin/tavelin"), contentsOf(release.programPath), executableMode);
    // Takes only the files directly in the folder, not those in its subfolders.
    const QStringList modules = QDir(release.modulesFolder).entryList(QDir::Files);
    if (modules.isEmpty())
        fail(release.modulesFolder, "no modules there");
    for (const QString& name : modules)
        write(bundle.filePath(modulesFolder + name), contentsOf(release.modulesFolder + '/' + name));
    for (const char* extension : {"desktop", "svg"}) {
        const QString name = format("{}.{}", releaseBundleIdentifier, extension);
        write(bundle.filePath("Contents/Resources/" + name), contentsOf(release.resourcesFolder + '/' + name));
    }
    // Signing waits until the program, modules and resources are all in place.
    const QString identifier = release.information.at("CFBundleIdentifier");
    if (const auto sealed = signBundle(bundle.path(), identifier, contentsOf(release.keyPath)); !sealed)
        fail("cannot sign", sealed.error());
}

void makeArchive(const QString& folder, const QString& archiveName)
{
    QProcess zip;
    // Run from inside the folder, zip records entries as Tavelin.app/... without the draft's path.
    zip.setWorkingDirectory(folder);
    zip.setProcessChannelMode(QProcess::ForwardedChannels);
    // -X leaves out who owned the files here.
    zip.start("zip", {"--quiet", "--recurse-paths", "-X", archiveName, bundleName});
    // Waits without a time limit; a zip that could not be started also ends up here.
    if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit)
        fail("zip", zip.errorString());
    if (zip.exitCode() != 0)
        fail("zip", format("exit status {}", zip.exitCode()));
}

} // namespace

void package(const Release& release, const QString& outputFolder)
{
    // The version becomes part of a file name, an address and a line of the manifest.
    const QString version = release.information.at("CFBundleShortVersionString");
    // "1.4.2" passes and gives Tavelin-1.4.2.zip; "v1.4", "1/2" and a version with a trailing line
    // break are refused.
    if (!Regex(R"(\A[0-9][0-9A-Za-z.-]*\z)").isFoundIn(version))
        fail(version, "not a version such as 1.4.2");

    const QDir output(outputFolder);
    QDir().mkpath(outputFolder);
    // Being inside the output folder keeps the draft on the same file system, which the renames
    // below need. It is deleted on return and when something throws.
    const QTemporaryDir draft(output.absoluteFilePath(".draft-XXXXXX"));
    if (!draft.isValid())
        fail(outputFolder, draft.errorString());

    const QString archiveName = format("Tavelin-{}.zip", version);
    makeBundle(release, draft.filePath(bundleName));
    makeArchive(draft.path(), archiveName);
    const QString digest = sha512Hex(contentsOf(draft.filePath(archiveName)));
    write(draft.filePath(manifestName),
          format("version: {}\npath: {}\nsha512: {}\n", version, archiveName, digest).toUtf8());

    // The manifest goes last, so that it never announces an archive that is not there.
    const std::filesystem::path from = QDir(draft.path()).filesystemPath();
    const std::filesystem::path to = output.filesystemPath();
    // A rename replaces an existing file but not a folder with contents, so the old bundle has to
    // go first.
    std::filesystem::remove_all(to / bundleName);
    for (const std::string& name :
         std::initializer_list<std::string>{bundleName, archiveName.toStdString(), manifestName})
        std::filesystem::rename(from / name, to / name);
}

} // namespace tavelin::packager
