// Why an update could not be staged or applied: a variant of the cases below.
#pragma once

#include "base/Variant.h"
#include "update/UpdateInstallReadiness.h"

#include <QString>

#include <variant>

namespace tavelin {

struct UpdateErrorCases {
    struct Download {
        QString message;
    };
    struct UnzipFailed {
        QString message;
    };
    struct NotReady {
        UpdateInstallReadiness readiness;
    };
    struct ApplyFailed {
        QString message;
    };
    struct ChecksumMismatch {};
    struct SignatureMismatch {};
    struct NoStagingFolder {
        QString message;
    };
};

struct UpdateError : UpdateErrorCases,
                     std::variant<UpdateErrorCases::Download, UpdateErrorCases::UnzipFailed, UpdateErrorCases::NotReady,
                                  UpdateErrorCases::ApplyFailed, UpdateErrorCases::ChecksumMismatch,
                                  UpdateErrorCases::SignatureMismatch, UpdateErrorCases::NoStagingFolder> {
    using variant::variant;

    /// For the user; Chinese in both interface languages.
    QString errorDescription() const;
};

} // namespace tavelin
