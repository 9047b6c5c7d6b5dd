#include "update/Staging.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Regex.h"
#include "base/Text.h"
#include "base/Uuid.h"
#include "update/BundleSignature.h"
#include "update/FileTree.h"
#include "update/Sha512.h"
#include "update/Version.h"

#include <QDir>
#include <QProcess>

#include <cerrno>
#include <optional>

namespace tavelin {
namespace {

constexpr Logger log{"Staging"};

/// The tool mixes its complaints with a line for every entry. Asked to be quiet, it would also stop failing on an
/// entry whose path climbs out of the folder.
std::expected<void, QString> runUnzip(const QString& archivePath, const QString& folder)
{
    static const Regex progressLines(R"((?m)^(Archive| +creating| +inflating| +extracting| +linking):.*\n)");

    QProcess unzip;
    unzip.setProcessChannelMode(QProcess::MergedChannels);
    unzip.setStandardInputFile(QProcess::nullDevice());
    // It must never ask a question: no overwriting, and an empty password.
    unzip.start("unzip", {"-n", "-P", "", archivePath, "-d", folder});
    if (!unzip.waitForFinished(-1) || unzip.exitStatus() != QProcess::NormalExit)
        return std::unexpected(unzip.errorString());
    if (unzip.exitCode() == 0)
        return {};
    const QString complaints = progressLines.replaceAll(QString::fromUtf8(unzip.readAll()), {}).simplified();
    return std::unexpected(complaints.isEmpty() ? format("unzip {}", unzip.exitCode()) : complaints);
}

std::optional<QString> findAppBundle(const QDir& folder)
{
    const QStringList bundles = folder.entryList({"*.app"}, QDir::Dirs | QDir::CaseSensitive);
    return bundles.isEmpty() ? std::nullopt : std::optional(folder.filePath(bundles.first()));
}

/// The path of the bundle at the top of the archive.
std::expected<QString, QString> unpackBundle(const QByteArray& archive, const QDir& folder)
{
    const QString archivePath = folder.filePath("update.zip");
    if (const auto written = writePrivateFile(archivePath, archive); !written)
        return std::unexpected(written.error());
    const auto unpacked = runUnzip(archivePath, folder.path());
    // Of the archive's modes only the execute bit is signed. The rest could open the program to other users' writing,
    // or keep a refused folder from being removed.
    const auto reset = resetModesBelow(folder.path());
    if (!unpacked || !reset)
        return std::unexpected(unpacked ? reset.error() : unpacked.error());
    // The tool makes links without complaint.
    if (const auto files = plainFilesBelow(folder.path()); !files)
        return std::unexpected(files.error());

    if (const auto bundle = findAppBundle(folder))
        return *bundle;
    return std::unexpected(QString("未找到 .app"));
}

/// The manifest is not signed, so only the bundle's own version tells what it is. A genuine older release, announced
/// as something newer, would otherwise hold the user on it.
bool isTheAnnouncedSuccessor(const QString& bundlePath, const UpdateManifest& manifest, const BuildValues& running)
{
    const std::optional<QString> own = bundleVersion(bundlePath);
    if (!own)
        log("the update is refused: it names no version of its own");
    else if (normalizedVersionString(*own) != manifest.version)
        log("the update is refused: it is {}, not the announced {}", *own, manifest.version);
    else if (compareVersions(*own, currentAppVersion(running)) <= 0)
        log("the update is refused: {} is not newer than this copy", *own);
    else
        return true;
    return false;
}

std::expected<QString, UpdateError> verifiedBundle(const QByteArray& archive, const QDir& folder,
                                                   const UpdateManifest& manifest, const BuildValues& running,
                                                   const Folders& folders)
{
    const auto bundle = unpackBundle(archive, folder);
    if (!bundle)
        return std::unexpected(UpdateError::UnzipFailed{bundle.error()});
    if (!hasValidCodeSignature(*bundle, running.bundlePath) || !isTheAnnouncedSuccessor(*bundle, manifest, running))
        return std::unexpected(UpdateError::SignatureMismatch{});
    if (const auto readiness = UpdateInstallReadiness::evaluate(running, folders); !readiness.issues.empty())
        return std::unexpected(UpdateError::NotReady{readiness});
    return *bundle;
}

} // namespace

StagingResult stageArchive(const QByteArray& archive, const UpdateManifest& manifest, const BuildValues& running,
                           const Folders& folders)
{
    if (const auto digest = text::nonBlank(manifest.sha512); digest && !verifySHA512(archive, *digest))
        return std::unexpected(UpdateError::ChecksumMismatch{});

    // Other users can write to the temporary folder, so a folder that is already there would not be ours.
    QDir folder(folders.temporary + "/tavelin-update-" + uuidText(QUuid::createUuid()));
    if (!QDir().mkpath(folders.temporary)
        || !QDir().mkdir(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return std::unexpected(UpdateError::NoStagingFolder{qt_error_string(errno)});

    const auto bundle = verifiedBundle(archive, folder, manifest, running, folders);
    if (!bundle) {
        folder.removeRecursively();
        return std::unexpected(bundle.error());
    }
    return StagedUpdate{.appPath = *bundle, .version = manifest.version, .stagingDir = folder.path()};
}

} // namespace tavelin
