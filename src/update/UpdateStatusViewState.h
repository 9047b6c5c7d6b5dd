// Where the update cycle stands, with the texts by which menus and buttons present that.
#pragma once

#include "base/Variant.h"
#include "update/UpdateCheckResult.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace tavelin {

// The cases live in a base of their own because the variant's argument list below must name them
// before UpdateStatusViewState itself is defined.
struct UpdateStatusCases {
    struct Idle {
        QString currentVersion;
        bool operator==(const Idle&) const = default;
    };
    struct Checking {
        QString currentVersion;
        bool operator==(const Checking&) const = default;
    };
    struct UpToDate {
        QString currentVersion;
        bool operator==(const UpToDate&) const = default;
    };
    struct Available {
        QString currentVersion;
        QString latestVersion;
        // May be empty although a newer version exists; the button then offers the release notes
        // instead of an installation.
        std::optional<QUrl> downloadURL;
        std::optional<QUrl> releaseNotesURL;
        bool operator==(const Available&) const = default;
    };
    struct Downloading {
        QString latestVersion;
        // Takes part in the comparison, so two downloads of the same version at 0.4 and 0.5 are
        // different states.
        double progress = 0; ///< From 0 to 1.
        bool operator==(const Downloading&) const = default;
    };
    struct ReadyToRestart {
        QString latestVersion;
        bool operator==(const ReadyToRestart&) const = default;
    };
    struct Failed {
        QString currentVersion;
        QString reason;
        std::optional<QUrl> releaseNotesURL;
        bool operator==(const Failed&) const = default;
    };
};

// Inheriting the cases lets them be named as members of this type, and the inherited constructors
// let a function return a case directly as a state. A default-constructed state is Idle, the first
// alternative, so the order of the list matters.
struct UpdateStatusViewState
    : UpdateStatusCases,
      std::variant<UpdateStatusCases::Idle, UpdateStatusCases::Checking, UpdateStatusCases::UpToDate,
                   UpdateStatusCases::Available, UpdateStatusCases::Downloading, UpdateStatusCases::ReadyToRestart,
                   UpdateStatusCases::Failed> {
    using variant::variant;

    static UpdateStatusViewState fromCheckResult(const UpdateCheckResult& result);

    QString menuTitle() const;
    /// The title and the symbol name of the button that takes the next step.
    QString actionTitle() const;
    QString actionSymbol() const;

    std::optional<QUrl> releaseNotesURL() const;
};

} // namespace tavelin
