// The rewrite mode, and an extra instruction for the language model, that apply in one application.
#pragma once

#include "base/Date.h"
#include "base/JsonFields.h"
#include "model/Enumerations.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavelin {

// Holds the application's name and identifier as text, so it can describe an application that is
// not running.
struct AppToneProfile {
    // Drawn anew for each default-built profile, so two of them never compare equal.
    QUuid id = QUuid::createUuid();
    QString appName;
    std::optional<QString> bundleIdentifier;
    RewriteMode rewriteMode = RewriteMode::natural;
    QString instruction;
    // Unlike the id, neither date is filled in here; whoever creates a profile sets both.
    Date createdAt;
    Date updatedAt;

    // Compares the dates too: copies that differ only in `updatedAt` are unequal.
    bool operator==(const AppToneProfile&) const = default;

    static constexpr auto jsonFields()
    {
        using T = AppToneProfile;
        // The keys are spelled out apart from the members, so renaming a member leaves the JSON
        // unchanged.
        return json::Fields{
            json::field("id", &T::id),
            json::field("appName", &T::appName),
            json::field("bundleIdentifier", &T::bundleIdentifier),
            json::field("rewriteMode", &T::rewriteMode),
            json::field("instruction", &T::instruction),
            json::field("createdAt", &T::createdAt),
            json::field("updatedAt", &T::updatedAt),
        };
    }
};

} // namespace tavelin
