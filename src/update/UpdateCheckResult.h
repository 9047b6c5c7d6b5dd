// What one request for the manifest says about the running version.
#pragma once

#include "base/Variant.h"
#include "platform/URLSession.h"
#include "update/UpdateManifest.h"

#include <variant>

namespace tavelin {

// The cases live in a struct of their own because they must be complete types when
// UpdateCheckResult names std::variant as a base. Inheriting from this struct as well lets callers
// write UpdateCheckResult::UpToDate.
struct UpdateCheckResultCases {
    struct UpToDate {
        QString currentVersion;
        bool operator==(const UpToDate&) const = default;
    };
    struct UpdateAvailable {
        QString currentVersion;
        QString latestVersion;
        // Copied from the manifest, which may hold no address; LiveAppUpdating::stage then reports
        // a download error.
        std::optional<QUrl> downloadURL;
        std::optional<QUrl> releaseNotesURL;
        UpdateManifest manifest;
        bool operator==(const UpdateAvailable&) const = default;
    };
    struct Unavailable {
        QString currentVersion;
        // Either the request's error description or a fixed text for a manifest that does not
        // parse.
        QString reason;
        std::optional<QUrl> releaseNotesURL;
        bool operator==(const Unavailable&) const = default;
    };
};

struct UpdateCheckResult : UpdateCheckResultCases,
                           std::variant<UpdateCheckResultCases::UpToDate, UpdateCheckResultCases::UpdateAvailable,
                                        UpdateCheckResultCases::Unavailable> {
    using variant::variant;
};

/// Any body that parses is a manifest, whatever the answer's status.
UpdateCheckResult evaluateManifestResponse(const HttpResult& answer, const QString& currentVersion,
                                           const std::optional<QUrl>& releaseNotesURL, const QUrl& manifestURL);

} // namespace tavelin
