// Choosing among the user's applications, and opening addresses with them. For a settings tool, an application's file
// or activating an application, see `Workspace`.
#pragma once

#include "platform/Workspace.h"

#include <vector>

namespace tavelin {

struct ApplicationChoice {
    QString bundleIdentifier;
    QString displayName;

    bool operator==(const ApplicationChoice&) const = default;
};

/// The running applications that have an identifier, but for this one, sorted by name.
std::vector<ApplicationChoice> runningApplicationChoices(Workspace& workspace);

/// The application that a file picked in a chooser describes, if any.
std::optional<ApplicationChoice> applicationChoiceAt(Workspace& workspace, const QString& path);

/// Opens the address with the system's default handler. An unusable address does nothing.
void openURLString(Workspace& workspace, const QString& address);

} // namespace tavelin
