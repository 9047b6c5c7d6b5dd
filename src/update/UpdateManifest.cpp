/*
 * Reads the release manifest into a version, an optional checksum and an optional download
 * address. The text first becomes a map of keys and values, from which parse picks its fields;
 * only a missing version makes it fail, while an unusable address merely leaves downloadURL empty.
 */
#include "update/UpdateManifest.h"

#include "base/Regex.h"
#include "update/Version.h"

#include <map>

namespace tavelin {
namespace {

/// By key in lower case; the last line of a key wins.
std::map<QString, QString> readEntries(const QString& text)
{
    // Matches runs of characters that are not line breaks, so any style of line ending works and
    // empty lines yield nothing.
    static const Regex lines(R"(\V+)");
    static const Regex outerQuotes(R"(^["']+|["']+$)");

    std::map<QString, QString> entries;
    for (const RegexMatch& found : lines.matches(text)) {
        const QString line = found.groups.first().trimmed();
        // Only the first colon separates, so an address as the value keeps its own. Lines without
        // a colon are skipped.
        if (const qsizetype colon = line.indexOf(u':'); colon >= 0)
            entries[line.first(colon).toLower()] = outerQuotes.replaceAll(line.sliced(colon + 1).trimmed(), {});
    }
    return entries;
}

} // namespace

std::optional<UpdateManifest> UpdateManifest::parse(const QString& text, const std::optional<QUrl>& manifestURL)
{
    const std::map<QString, QString> entries = readEntries(text);
    // The order of the keys is their priority: when both "url" and "path" are present, "url" is
    // taken.
    const auto firstOf = [&](std::initializer_list<const char*> keys) -> std::optional<QString> {
        for (const char* key : keys) {
            if (const auto found = entries.find(key); found != entries.end())
                return found->second;
        }
        return std::nullopt;
    };

    const std::optional<QString> version = firstOf({"version", "tag"});
    if (!version)
        return std::nullopt;
    const std::optional<QString> downloadPath = firstOf({"url", "path"});
    return UpdateManifest{.version = normalizedVersionString(*version),
                          .downloadPath = downloadPath,
                          .sha512 = firstOf({"sha512"}),
                          .downloadURL = resolveDownloadURL(downloadPath, manifestURL)};
}

std::optional<QUrl> UpdateManifest::resolveDownloadURL(const std::optional<QString>& downloadPath,
                                                       const std::optional<QUrl>& manifestURL)
{
    const QUrl reference(downloadPath.value_or(QString()));
    // A missing path becomes an empty QUrl, which Qt counts as invalid, so it ends here.
    if (!reference.isValid())
        return std::nullopt;
    // "a.zip" named by a manifest at ".../releases/latest.yml" becomes ".../releases/a.zip".
    // Without the manifest's address it stays relative, has no scheme and is refused below.
    const QUrl address = reference.isRelative() && manifestURL ? manifestURL->resolved(reference) : reference;
    if (!address.scheme().startsWith("http") || !isTrustworthyAddress(address))
        return std::nullopt;
    return address;
}

QUrl updateManifestURL(const BuildValues& build)
{
    return build.webURL + "/releases/latest.yml";
}

QUrl updateReleasePageURL(const BuildValues& build)
{
    return build.webURL + "/releases";
}

} // namespace tavelin
