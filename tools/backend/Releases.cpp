/*
 * Answers requests under "/releases" with a page, a manifest or an archive. All three go through
 * offered(), which has packaged() read and check the folder again and logs why a release there
 * cannot be offered. A folder without a usable release is therefore no error for the client: the
 * page and the manifest fall back to the version of this build, and an archive is simply not
 * found. Only the archive's bytes are kept between requests.
 */
#include "tools/backend/Releases.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "tools/backend/WebPages.h"
#include "update/UpdateManifest.h"

#include <QFileInfo>

namespace tavelin::server {
namespace {

constexpr Logger log{"Releases"};
const QString folderPath = "/releases";
const QString manifestName = "latest.yml";
constexpr auto manifestType = "text/plain; charset=utf-8";

/// The program looks for such a name beside the manifest; any other would lead out of the folder, or off this site.
bool isNameInFolder(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != "." && name != ".." && name != manifestName;
}

} // namespace

Releases::Releases(QString folder, QString buildVersion)
    : m_folder(std::move(folder))
    , m_buildVersion(std::move(buildVersion))
{
}

std::optional<Response> Releases::answer(const QString& path) const
{
    if (path == folderPath)
        return page();
    // The slash matters: "/releases-old" is not below the folder and is left to others.
    if (!path.startsWith(folderPath + '/'))
        return std::nullopt;
    // "/releases/" leaves an empty name, which archive() refuses, since no archive on offer has
    // one.
    const QString name = path.sliced(folderPath.size() + 1);
    return name == manifestName ? manifest() : archive(name);
}

std::expected<std::optional<Releases::Packaged>, QString> Releases::packaged() const
{
    const QString path = m_folder + '/' + manifestName;
    // Tested first, as an empty folder would make the path "/latest.yml", at the root of the disk.
    if (m_folder.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const auto bytes = readFile(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    const std::optional<QString> text = text::fromUtf8(*bytes);
    // Bytes that are not UTF-8 end up in the same refusal as a manifest that cannot be parsed.
    const std::optional<UpdateManifest> parsed = text ? UpdateManifest::parse(*text, std::nullopt) : std::nullopt;
    if (!parsed)
        return std::unexpected(format("{} names no version", manifestName));
    // A manifest without a download path gives an empty name, which the next check refuses.
    const QString archiveName = parsed->downloadPath.value_or(QString());
    if (!isNameInFolder(archiveName))
        return std::unexpected(format("{} names no archive beside it", manifestName));
    // Checked here, so that the page and the manifest do not offer an archive that is missing.
    if (!QFileInfo(m_folder + '/' + archiveName).isFile())
        return std::unexpected(format("{} is not there", archiveName));
    // Keeps the manifest's bytes as they were read, so that the client gets the file itself and
    // not a rewritten one.
    return Packaged{.manifest = *bytes, .version = parsed->version, .archiveName = archiveName};
}

// Joins two cases into nothing: no release at all, which is ordinary and not logged, and one that
// cannot be offered, which is.
std::optional<Releases::Packaged> Releases::offered() const
{
    auto release = packaged();
    if (!release) {
        log("the release in {} is not offered: {}", m_folder, release.error());
        return std::nullopt;
    }
    return std::move(*release);
}

Response Releases::page() const
{
    const std::optional<Packaged> release = offered();
    if (release)
        return htmlPage("Releases",
                        format("Tavelin {} was packaged on this computer, and is offered here as {}.", release->version,
                               release->archiveName));
    return htmlPage("Releases",
                    format("No release was packaged on this computer. This backend belongs to Tavelin {}; "
                           "scripts/package makes a release of it.",
                           m_buildVersion));
}

Response Releases::manifest() const
{
    if (const std::optional<Packaged> release = offered())
        return {.body = release->manifest, .contentType = manifestType};
    // Nothing to download: this build finds itself up to date, and an older copy is shown the release page.
    return {.body = format("version: {}\n", m_buildVersion).toUtf8(), .contentType = manifestType};
}

Response Releases::archive(const QString& name) const
{
    const std::optional<Packaged> release = offered();
    // The path below is built only from a name equal to the manifest's archive, which packaged()
    // has checked; a requested name with a slash in it gets no further than this.
    if (!release || release->archiveName != name)
        return refusal(404, "not_found", "No such release.");
    const auto bytes = archiveBytes(m_folder + '/' + name);
    if (!bytes) {
        log("{} cannot be read: {}", name, bytes.error());
        return refusal(404, "not_found", "No such release.");
    }
    return {.body = *bytes, .contentType = "application/zip"};
}

std::expected<QByteArray, QString> Releases::archiveBytes(const QString& path) const
{
    const QFileInfo file(path);
    // The copy is used only while path, size and time of change all agree; the initial size of -1
    // matches no file. Returning it shares the bytes, as QByteArray copies only on writing.
    if (m_archive.path == path && m_archive.size == file.size() && m_archive.modified == file.lastModified())
        return m_archive.bytes;
    auto bytes = readFile(path);
    // A failed read leaves the former copy in place.
    if (!bytes)
        return bytes;
    // Replaces the former copy, so at most one archive is kept here.
    m_archive = {.path = path, .size = file.size(), .modified = file.lastModified(), .bytes = *bytes};
    return bytes;
}

} // namespace tavelin::server
