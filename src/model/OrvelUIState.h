// The state that the dictation engine publishes to every view, and the states it is made of. Each of those is a
// variant whose cases are named through it: `state.modelStatus = OrvelModelStatus::Ready{};`.
#pragma once

#include "base/Variant.h"
#include "model/Enumerations.h"
#include "model/FocusedTextContext.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tavelin {

// The cases sit in a struct of their own because the variant must name them in its base list,
// where its own nested types are not yet known. Inheriting from this struct as well is what makes
// `OrvelModelStatus::Ready` a valid name.
struct OrvelModelStatusCases {
    struct Loading {
        // Even a case without data needs this: comparing two variants compiles only if each
        // alternative can be compared.
        bool operator==(const Loading&) const = default;
    };
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    // `titleOf` gives a fixed title for this case, so a view that wants to show the reason must
    // read `message` itself.
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
};

/// The outcome of the cloud service check.
struct OrvelModelStatus
    : OrvelModelStatusCases,
      std::variant<OrvelModelStatusCases::Loading, OrvelModelStatusCases::Ready, OrvelModelStatusCases::Failed> {
    using variant::variant;
};

// `SignedOut` stands first in the variant, and a default-constructed `std::variant` holds its
// first alternative.
struct OrvelAuthStateCases {
    struct SignedOut {
        bool operator==(const SignedOut&) const = default;
    };
    struct PendingEmailConfirmation {
        QString email;
        bool operator==(const PendingEmailConfirmation&) const = default;
    };
    struct SignedIn {
        // May be absent, unlike the address in `PendingEmailConfirmation`; `titleOf` then says
        // only that the user is signed in.
        std::optional<QString> email;
        // A `SignedIn` built without a plan counts as free, so `isPro` is false until a plan is
        // set.
        AccountPlan plan = AccountPlan::free;
        bool operator==(const SignedIn&) const = default;
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
};

// Holds one case at a time, so the address and plan of a signed-in user vanish with that case when
// another is assigned.
struct OrvelAuthState : OrvelAuthStateCases,
                        std::variant<OrvelAuthStateCases::SignedOut, OrvelAuthStateCases::PendingEmailConfirmation,
                                     OrvelAuthStateCases::SignedIn, OrvelAuthStateCases::Failed> {
    using variant::variant;

    // False while the address still awaits confirmation.
    bool isSignedIn() const;
    bool isPro() const;
};

struct OrvelPermissionStatusCases {
    struct Missing {
        // Order counts when two states are compared: the same kinds listed differently make them
        // unequal.
        std::vector<OrvelPermissionKind> kinds;
        bool operator==(const Missing&) const = default;
    };
    struct Complete {
        bool operator==(const Complete&) const = default;
    };
};

// Default construction gives `Missing` with no kinds, which `missingKinds` reports just like
// `Complete`. Code that must tell them apart has to look at the case.
struct OrvelPermissionStatus : OrvelPermissionStatusCases,
                               std::variant<OrvelPermissionStatusCases::Missing, OrvelPermissionStatusCases::Complete> {
    using variant::variant;

    /// Empty when complete.
    std::vector<OrvelPermissionKind> missingKinds() const;
    /// Here that is a device to plug in, and no permission at all.
    bool lacksOnlyTheMicrophone() const;
};

// Apart from the failure's message the phases carry no data; the texts of a dictation are kept
// beside the phase, in `OrvelUIState`.
struct OrvelRecordingStateCases {
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Recording {
        bool operator==(const Recording&) const = default;
    };
    struct Transcribing {
        bool operator==(const Transcribing&) const = default;
    };
    struct Processing {
        bool operator==(const Processing&) const = default;
    };
    struct ResultReady {
        bool operator==(const ResultReady&) const = default;
    };
    struct ResultInserted {
        bool operator==(const ResultInserted&) const = default;
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
};

/// The phase of the current dictation.
struct OrvelRecordingState : OrvelRecordingStateCases,
                             std::variant<OrvelRecordingStateCases::Idle, OrvelRecordingStateCases::Recording,
                                          OrvelRecordingStateCases::Transcribing, OrvelRecordingStateCases::Processing,
                                          OrvelRecordingStateCases::ResultReady,
                                          OrvelRecordingStateCases::ResultInserted, OrvelRecordingStateCases::Failed> {
    using variant::variant;
};

// Both overloads return text that is ready to show; a caller need not translate it again.
QString titleOf(const OrvelModelStatus& status);
QString titleOf(const OrvelAuthState& state);

// One value holds all that views are told. A fresh one means signed out, service check pending,
// four kinds missing and no dictation running.
struct OrvelUIState {
    OrvelAuthState authState = OrvelAuthState::SignedOut{};
    OrvelModelStatus modelStatus = OrvelModelStatus::Loading{};
    // Until this is replaced, all four kinds count as missing, so `lacksOnlyTheMicrophone` is
    // false at the start.
    OrvelPermissionStatus permissionStatus =
        OrvelPermissionStatus::Missing{{OrvelPermissionKind::microphone, OrvelPermissionKind::accessibility,
                                        OrvelPermissionKind::inputMonitoring, OrvelPermissionKind::hotkey}};
    OrvelRecordingState recordingState = OrvelRecordingState::Idle{};
    ActiveAppSnapshot activeApp;
    QString transcript;
    QString processedText;
    RewriteMode mode = RewriteMode::natural;
    std::optional<QString> lastError;

    // Compares member by member, with the variants equal only if they hold the same case with
    // equal contents. A new member is included by itself, but its type must have an equality
    // operator.
    bool operator==(const OrvelUIState&) const = default;
};

} // namespace tavelin
