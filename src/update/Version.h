// Versions are carried as text; they are numbers only while they are compared.
#pragma once

#include "platform/BuildValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavelin {

/// Trimmed, and without a leading "v".
QString normalizedVersionString(const QString& version);
/// The leading digits of each dotted piece; 0 for a piece that has none, or too many.
std::vector<qint64> versionComponents(const QString& version);
/// -1 when `a` is older, 1 when it is newer, else 0. A missing component counts as 0.
int compareVersions(const QString& a, const QString& b);

QString currentAppVersion(const BuildValues& build);
/// "CFBundleShortVersionString" as the bundle's own information file names it; nothing when it is not text there.
std::optional<QString> bundleVersion(const QString& bundlePath);
/// In lower case; nothing when the build names none.
std::optional<QString> buildChannel(const BuildValues& build);
/// Built for another channel than "release", or under another identifier than the released application's.
bool isNonReleaseBuild(const BuildValues& build);
/// The running version, with "-dev" after that of such a build.
QString displayedAppVersion(const BuildValues& build);

} // namespace tavelin
