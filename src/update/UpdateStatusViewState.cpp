/*
 * Maps the result of an update check to a state, and each state to the menu title, button title,
 * button symbol and release notes link that present it. The functions keep nothing between calls,
 * so all texts follow from the current state alone.
 */
#include "update/UpdateStatusViewState.h"

#include "model/L10n.h"

namespace tavelin {

// Yields only UpToDate, Available or Failed; the other states have to be set by whoever runs the
// check and the download.
UpdateStatusViewState UpdateStatusViewState::fromCheckResult(const UpdateCheckResult& result)
{
    return match(
        result,
        [](const UpdateCheckResult::UpToDate& found) -> UpdateStatusViewState {
            // The declared return type matters: without it the three handlers would each return a
            // different case type instead of the common state.
            return UpToDate{found.currentVersion};
        },
        [](const UpdateCheckResult::UpdateAvailable& found) -> UpdateStatusViewState {
            return Available{found.currentVersion, found.latestVersion, found.downloadURL, found.releaseNotesURL};
        },
        [](const UpdateCheckResult::Unavailable& found) -> UpdateStatusViewState {
            return Failed{found.currentVersion, found.reason, found.releaseNotesURL};
        });
}

QString UpdateStatusViewState::menuTitle() const
{
    return match(
        *this, [](const Idle&) { return L10n::text("检查更新", "Check for Updates"); },
        [](const Checking&) { return L10n::text("检查更新中...", "Checking for Updates..."); },
        [](const UpToDate&) { return L10n::text("已是最新版本", "Up to Date"); },
        [](const Available& update) -> QString {
            return L10n::text("发现新版本 ", "New Version ") + update.latestVersion;
        },
        [](const Downloading&) { return L10n::text("下载更新中...", "Downloading Update..."); },
        [](const ReadyToRestart&) { return L10n::text("更新已下载，重启应用", "Update Downloaded, Restart"); },
        [](const Failed&) { return L10n::text("检查更新失败", "Update Check Failed"); });
}

QString UpdateStatusViewState::actionTitle() const
{
    return match(
        *this, [](const Checking&) { return L10n::text("检查中", "Checking"); },
        [](const Available& update) {
            // Without a download address the button can only lead to the release notes.
            // actionSymbol() makes the same choice, so the two must change together.
            return update.downloadURL ? L10n::text("安装更新", "Install Update")
                                      : L10n::text("查看更新说明", "View Release Notes");
        },
        [](const Downloading&) { return L10n::text("下载中…", "Downloading…"); },
        [](const ReadyToRestart&) { return L10n::text("重启应用", "Restart App"); },
        [](const Failed&) { return L10n::localizedString("common.retry"); },
        [](const auto&) { return L10n::text("检查更新", "Check for Updates"); });
}

QString UpdateStatusViewState::actionSymbol() const
{
    if (const auto* update = std::get_if<Available>(this))
        return update->downloadURL ? "arrow.down.circle" : "doc.text.magnifyingglass";
    if (is<Downloading>(*this))
        return "arrow.down.circle";
    if (is<ReadyToRestart>(*this) || is<Failed>(*this))
        return "arrow.clockwise";
    // Left for Idle, Checking and UpToDate.
    return "arrow.triangle.2.circlepath";
}

// Nothing has two meanings here: the state carries no link at all, or it is Available or Failed
// and its link was not set.
std::optional<QUrl> UpdateStatusViewState::releaseNotesURL() const
{
    if (const auto* update = std::get_if<Available>(this))
        return update->releaseNotesURL;
    if (const auto* failure = std::get_if<Failed>(this))
        return failure->releaseNotesURL;
    return std::nullopt;
}

} // namespace tavelin
