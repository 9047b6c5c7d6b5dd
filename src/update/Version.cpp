/*
 * Extracts, normalizes and compares version texts, and tells release builds from others by their
 * bundle information. Comparison goes through versionComponents, so texts that differ only in a
 * suffix or in trailing zeros count as equal.
 */
#include "update/Version.h"

#include "base/Text.h"

#include <algorithm>

namespace tavelin {

QString normalizedVersionString(const QString& version)
{
    const QString trimmed = version.trimmed();
    return trimmed.startsWith(u'v', Qt::CaseInsensitive) ? trimmed.sliced(1) : trimmed;
}

std::vector<qint64> versionComponents(const QString& version)
{
    std::vector<qint64> components;
    for (const QString& piece : normalizedVersionString(version).split(u'.', Qt::SkipEmptyParts)) {
        // Reading stops at the first character that is no digit: "1.2.3-beta" gives 1, 2, 3 and so
        // equals "1.2.3".
        const auto digitsEnd = std::ranges::find_if_not(piece, [](QChar character) { return character.isNumber(); });
        components.push_back(QStringView(piece.begin(), digitsEnd).toLongLong());
    }
    return components;
}

int compareVersions(const QString& a, const QString& b)
{
    std::vector<qint64> left = versionComponents(a);
    std::vector<qint64> right = versionComponents(b);
    // Pads the shorter list with zeros, so "1.2" becomes 1, 2, 0 and equals "1.2.0". The second
    // resize relies on the first having grown the left list already.
    left.resize(std::max(left.size(), right.size()));
    right.resize(left.size());
    if (left == right)
        return 0;
    // Compares number by number from the left, so "1.10" is newer than "1.9", which a comparison
    // of the texts would reverse.
    return left < right ? -1 : 1;
}

QString currentAppVersion(const BuildValues& build)
{
    return build.info("CFBundleShortVersionString").value_or("0.0.0");
}

std::optional<QString> bundleVersion(const QString& bundlePath)
{
    const auto information = BuildValues::informationOf(bundlePath);
    if (!information)
        return std::nullopt;
    const auto version = information->find("CFBundleShortVersionString");
    return version == information->end() ? std::nullopt : std::optional(version->second);
}

std::optional<QString> buildChannel(const BuildValues& build)
{
    const std::optional<QString> channel = text::nonBlank(build.info("TavelinBuildChannel"));
    return channel ? std::optional(channel->toLower()) : std::nullopt;
}

bool isNonReleaseBuild(const BuildValues& build)
{
    // A build that names neither channel nor identifier counts as a release; either one deviating
    // is enough to make it a non-release build.
    return buildChannel(build).value_or("release") != "release"
        || build.info("CFBundleIdentifier").value_or(releaseBundleIdentifier) != releaseBundleIdentifier;
}

QString displayedAppVersion(const BuildValues& build)
{
    return currentAppVersion(build) + (isNonReleaseBuild(build) ? "-dev" : "");
}

} // namespace tavelin
