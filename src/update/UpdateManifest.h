// "latest.yml": the lines of key, colon and value in which the web site announces the newest version.
#pragma once

#include "platform/BuildValues.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavelin {

struct UpdateManifest {
    QString version;
    std::optional<QString> downloadPath;
    std::optional<QString> sha512; ///< Of the archive, in hexadecimal.
    std::optional<QUrl> downloadURL;

    /// Nothing when the text names no version.
    static std::optional<UpdateManifest> parse(const QString& text, const std::optional<QUrl>& manifestURL);
    /// The result is downloaded or handed to the browser, so it is https, or http to this machine, or nothing.
    static std::optional<QUrl> resolveDownloadURL(const std::optional<QString>& downloadPath,
                                                  const std::optional<QUrl>& manifestURL);

    bool operator==(const UpdateManifest&) const = default;
};

QUrl updateManifestURL(const BuildValues& build);
/// Release notes and manual download.
QUrl updateReleasePageURL(const BuildValues& build);

} // namespace tavelin
