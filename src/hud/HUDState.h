// Everything the recording HUD can show. Callers name the cases through the HUD: `RecordingHUD::Message{"已取消"}`.
#pragma once

#include "base/Date.h"
#include "model/AudioInputDevice.h"
#include "model/Enumerations.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace tavelin {

/// One line of the shortcut cheat sheet.
struct ShortcutCoachingRow {
    QString title;
    // Either keys joined by " + " or the label of a disabled shortcut. `shortcutRow` compares it
    // with that label first and otherwise splits it, so "Ctrl + D" gives two key caps.
    QString shortcut;
    bool operator==(const ShortcutCoachingRow&) const = default;
};

// A struct serves as the scope so that it can be inherited: `RecordingHUD` and the view's
// `Presenter` both derive from it and name the cases without a prefix. The cases need equality
// because `RecordingHUD::present` compares whole variants to tell whether anything changed.
struct HUDStates {
    struct Listening {
        QString title;
        QString detail;
        bool operator==(const Listening&) const = default;
    };
    struct Transcribing {
        // Having no fields, two of these are always equal, so showing it twice in a row leaves the
        // view as it is.
        bool operator==(const Transcribing&) const = default;
    };
    struct Result {
        QString text;
        // Together with `retryAvailable` this picks the form: inserted with nothing to retry gives
        // a one-line capsule, the other combinations a card.
        bool inserted = false;
        QStringList learnedTerms;
        bool retryAvailable = false;
        /// The application that took the text can be asked to undo it.
        bool undoAvailable = false;
        bool operator==(const Result&) const = default;
    };
    struct Message {
        QString text;
        bool operator==(const Message&) const = default;
    };
    struct Guidance {
        QString title;
        QString detail;
        bool operator==(const Guidance&) const = default;
    };
    struct ReadyGuidance {
        QString shortcutLabel;
        bool operator==(const ReadyGuidance&) const = default;
    };
    struct ShortcutCoaching {
        QString title;
        QString detail;
        std::vector<ShortcutCoachingRow> rows;
        bool operator==(const ShortcutCoaching&) const = default;
    };
    struct UpdateAvailable {
        QString latestVersion;
        bool operator==(const UpdateAvailable&) const = default;
    };
    using MicrophoneRecommendation = tavelin::MicrophoneRecommendation;
    struct PermissionRequired {
        // The braces give a definite value, so that comparing a default-made case does not read an
        // uninitialized one.
        OrvelPermissionKind kind{};
        bool operator==(const PermissionRequired&) const = default;
    };
    struct QuotaExhaustedSignInPrompt {
        /// The name of the quota, as it is shown.
        QString action;
        // Shown as a day only; the time of day is dropped.
        Date resetAt;
        bool operator==(const QuotaExhaustedSignInPrompt&) const = default;
    };
    struct CancellationRecovery {
        bool operator==(const CancellationRecovery&) const = default;
    };
    struct MicrophoneUnavailable {
        bool operator==(const MicrophoneUnavailable&) const = default;
    };
    struct NetworkUnavailable {
        bool operator==(const NetworkUnavailable&) const = default;
    };
    struct TargetLanguageMissing {
        bool operator==(const TargetLanguageMissing&) const = default;
    };
};

using HUDState =
    std::variant<HUDStates::Listening, HUDStates::Transcribing, HUDStates::Result, HUDStates::Message,
                 HUDStates::Guidance, HUDStates::ReadyGuidance, HUDStates::ShortcutCoaching, HUDStates::UpdateAvailable,
                 HUDStates::MicrophoneRecommendation, HUDStates::PermissionRequired,
                 HUDStates::QuotaExhaustedSignInPrompt, HUDStates::CancellationRecovery,
                 HUDStates::MicrophoneUnavailable, HUDStates::NetworkUnavailable, HUDStates::TargetLanguageMissing>;

} // namespace tavelin
