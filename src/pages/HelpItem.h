// The topics of the help pane.
#pragma once

#include <QString>

#include <vector>

namespace tavelin {

struct HelpItem {
    QString id;
    QString title;
    QString hint;

    bool operator==(const HelpItem&) const = default;
};

/// The one topic that leads somewhere.
inline constexpr auto releaseNotesTopic = "changelog";

/// In the interface language, and with the names of the keys as the user sees them.
std::vector<HelpItem> helpItems();
/// Searches titles and hints.
std::vector<HelpItem> filteredHelpItems(const QString& searchText);

} // namespace tavelin
