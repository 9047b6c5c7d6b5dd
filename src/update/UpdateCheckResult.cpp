/*
 * Turns the answer to a manifest request into one of three results: a failed request or an
 * unreadable body is Unavailable, and otherwise the manifest's version is compared with the
 * running one.
 */
#include "update/UpdateCheckResult.h"

#include "base/Text.h"
#include "update/Version.h"

namespace tavelin {

UpdateCheckResult evaluateManifestResponse(const HttpResult& answer, const QString& currentVersion,
                                           const std::optional<QUrl>& releaseNotesURL, const QUrl& manifestURL)
{
    if (!answer)
        return UpdateCheckResult::Unavailable{currentVersion, answer.error().description, releaseNotesURL};

    const auto manifest = UpdateManifest::parse(text::fromUtf8(answer->body).value_or(QString()), manifestURL);
    if (!manifest)
        return UpdateCheckResult::Unavailable{currentVersion, "更新信息不可读", releaseNotesURL};
    // An equal or older announced version counts as up to date: 1.2.0 against a running 1.2.0
    // offers nothing.
    if (compareVersions(manifest->version, currentVersion) <= 0)
        return UpdateCheckResult::UpToDate{currentVersion};
    return UpdateCheckResult::UpdateAvailable{currentVersion, manifest->version, manifest->downloadURL, releaseNotesURL,
                                              *manifest};
}

} // namespace tavelin
