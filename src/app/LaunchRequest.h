// What a command line asks of the application: an item of the launcher's menu, or addresses to open.
#pragma once

#include <QStringList>
#include <QUrl>

#include <array>
#include <expected>
#include <optional>
#include <vector>

namespace tavelin {

/// The actions of the desktop file, which docks and launchers offer as a menu.
enum class DockAction {
    showControlPanel,
    showSettings,
    startDictation,
    stopDictation,
    toggleVoiceQuestion,
    checkForUpdates,
    showReleaseNotes,
    quit
};
constexpr auto rawValues(DockAction)
{
    return std::array{"showControlPanel",    "showSettings",    "startDictation",   "stopDictation",
                      "toggleVoiceQuestion", "checkForUpdates", "showReleaseNotes", "quit"};
}

struct LaunchRequest {
    std::optional<DockAction> action;
    std::vector<QUrl> addresses;

    /// Reads "--action=NAME" and the first few "tavelin:" addresses. The error says how the program is used.
    static std::expected<LaunchRequest, QString> parse(const QStringList& arguments);

    bool operator==(const LaunchRequest&) const = default;
};

} // namespace tavelin
