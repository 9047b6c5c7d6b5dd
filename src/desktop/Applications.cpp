/*
 * Turns what the workspace reports about applications into choices for the user, and hands
 * addresses to it for opening. Both ways to a choice go through the same conversion, so an
 * application without a bundle identifier is never offered.
 */
#include "desktop/Applications.h"

#include "base/Text.h"
#include "platform/BuildValues.h"

#include <algorithm>

namespace tavelin {

namespace {

std::optional<ApplicationChoice> choiceOf(const Application& application)
{
    if (!application.bundleIdentifier)
        return std::nullopt;
    // A nameless application shows its identifier instead.
    return ApplicationChoice{*application.bundleIdentifier, application.name.value_or(*application.bundleIdentifier)};
}

} // namespace

std::vector<ApplicationChoice> runningApplicationChoices(Workspace& workspace)
{
    std::vector<ApplicationChoice> choices;
    for (const RunningApplication& running : workspace.runningApplications()) {
        const std::optional<ApplicationChoice> choice = choiceOf(running.application);
        if (choice && choice->bundleIdentifier != releaseBundleIdentifier)
            choices.push_back(*choice);
    }
    // The collation ignores case, so names may tie; ties keep the workspace's order.
    std::ranges::stable_sort(choices, [](const ApplicationChoice& a, const ApplicationChoice& b) {
        return text::collateIgnoringCase(a.displayName, b.displayName) < 0;
    });
    return choices;
}

std::optional<ApplicationChoice> applicationChoiceAt(Workspace& workspace, const QString& path)
{
    return workspace.applicationAt(path).and_then(choiceOf);
}

void openURLString(Workspace& workspace, const QString& address)
{
    // Without a scheme a URL is relative, so a bare host name opens nothing.
    if (const QUrl url(address); url.isValid() && !url.isRelative())
        workspace.open(url);
}

} // namespace tavelin
