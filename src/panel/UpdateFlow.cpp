/*
 * Runs the update cycle as a state machine whose state is `updateStatus`. A check moves it to
 * Checking and then to its result; installing leads from Available through Downloading to
 * ReadyToRestart, and a failure on the way ends in Failed. The manifest found by a check and the
 * staged update are kept beside the state, because later steps need them. Replies come in
 * asynchronously, so some steps look at the state again before they go on.
 */
#include "panel/UpdateFlow.h"

#include "base/Format.h"
#include "engine/DictationController.h"
#include "model/L10n.h"
#include "panel/PanelLinks.h"
#include "panel/PreferenceSettings.h"
#include "platform/Workspace.h"
#include "support/DesktopNotifications.h"
#include "update/Version.h"

#include <algorithm>

namespace tavelin {
namespace {

using Status = UpdateStatusViewState;

constexpr Seconds manifestTimeout = 6s;
constexpr Seconds automaticCheckInterval = 24h;

// Puts the outcome into words in the language current when the check ends, which may differ from
// the one it began in.
QString checkSummary(const UpdateCheckResult& result)
{
    return match(
        result,
        [](const UpdateCheckResult::UpdateAvailable& found) {
            return format(L10n::text("发现新版本 {}，当前 {}", "New version {} available, current {}"),
                          found.latestVersion, found.currentVersion);
        },
        [](const UpdateCheckResult::Unavailable& found) {
            return format(L10n::text("暂时无法检查更新：{}", "Could not check for updates: {}"), found.reason);
        },
        [](const UpdateCheckResult::UpToDate& found) {
            return format(L10n::text("当前已是最新版本 {}", "Version {} is up to date"), found.currentVersion);
        });
}

} // namespace

UpdateFlow::UpdateFlow(const PanelServices& services, PreferenceSettings& settings, PanelLinks& links,
                       Observed<QString>& statusMessage)
    : m_services(services)
    , m_settings(settings)
    , m_links(links)
    , m_statusMessage(statusMessage)
    , m_currentVersion(currentAppVersion(services.build))
{
    updateStatus.set(Status::Idle{m_currentVersion});
}

// Each state carries its own version, so the text comes from the state and not from the pending
// manifest.
QString UpdateFlow::updateBannerText() const
{
    if (const auto* update = std::get_if<Status::Available>(&updateStatus()))
        return format("Tavelin {} 可用 · 修复与新增见更新说明。", update->latestVersion);
    if (const auto* update = std::get_if<Status::ReadyToRestart>(&updateStatus()))
        return format("Tavelin {} 已下载 · 重启后生效。", update->latestVersion);
    return {};
}

void UpdateFlow::checkForUpdates(bool automatic)
{
    // Set before anything else, so that `performUpdateAction` ignores clicks until the result is
    // in.
    updateStatus.set(Status::Checking{m_currentVersion});
    if (automatic) {
        // The date is stored at the start, so an automatic check that fails also waits out the
        // full interval before the next one.
        m_settings.updatePreferences(
            [now = m_services.scheduler.now()](UserPreferences& stored) { stored.lastAutomaticUpdateCheckAt = now; });
    } else {
        m_statusMessage.set(L10n::text("正在检查更新...", "Checking for updates..."));
    }

    const QUrl manifestURL = updateManifestURL(m_services.build);
    const QUrl releasePage = updateReleasePageURL(m_services.build);
    if (!isTrustworthyAddress(manifestURL)) {
        // Posted instead of applied on the spot, so that this result too arrives after the call
        // has returned, like one from the network. No request is sent.
        m_services.scheduler.post(m_lifetime.guard([=, this] {
            applyUpdateCheckResult(UpdateCheckResult::Unavailable{m_currentVersion, "更新地址未配置", releasePage},
                                   automatic);
        }));
        return;
    }
    // Copies what it uses, since it runs after this function's locals are gone.
    const auto evaluate = [=, this](const HttpResult& answer) {
        applyUpdateCheckResult(evaluateManifestResponse(answer, m_currentVersion, releasePage, manifestURL), automatic);
    };
    m_services.webSession.send({.url = manifestURL, .timeout = manifestTimeout}, m_lifetime.guard(evaluate)).detach();
}

void UpdateFlow::checkForUpdatesIfDue(Date now)
{
    const UserPreferences& preferences = m_settings.preferences();
    const std::optional<Date> last = preferences.lastAutomaticUpdateCheckAt;
    // With a last check at 09:00, one at 08:59 the next day is not due, and one at 09:00 is.
    // Without a recorded date it is due at once.
    if (preferences.automaticUpdateChecksEnabled && (!last || now - *last >= automaticCheckInterval))
        checkForUpdates(true);
}

void UpdateFlow::applyUpdateCheckResult(const UpdateCheckResult& result, bool automatic)
{
    updateStatus.set(Status::fromCheckResult(result));
    lastUpdateCheckCompletedAt.set(m_services.scheduler.now());
    // A manifest belongs to the latest result only. Kept after a check that found nothing, it
    // would let `dismissStagedUpdate` offer an old version.
    m_pendingUpdateManifest.reset();

    const auto* update = std::get_if<UpdateCheckResult::UpdateAvailable>(&result);
    if (update) {
        m_pendingUpdateManifest = update->manifest;
        m_services.notifications.post(updateAvailableNotification(update->currentVersion, update->latestVersion));
    }
    // A manual check is answered in any case. An automatic one speaks up only for a new version,
    // so a failed connection in the background shows no message.
    if (update || !automatic)
        m_statusMessage.set(checkSummary(result));
}

void UpdateFlow::performUpdateAction()
{
    // While checking or downloading, a click does nothing. Every other state without a step of its
    // own, such as Idle or Failed, starts a manual check.
    const Status& status = updateStatus();
    if (is<Status::Available>(status))
        installAvailableUpdate();
    else if (is<Status::ReadyToRestart>(status))
        restartToInstallUpdate();
    else if (!is<Status::Checking>(status) && !is<Status::Downloading>(status))
        checkForUpdates();
}

void UpdateFlow::installAvailableUpdate()
{
    // Can be called in any state, and does nothing unless an update is on offer.
    const auto* update = std::get_if<Status::Available>(&updateStatus());
    if (!update)
        return;
    // Without an archive there is nothing to install, whatever this copy is, and the button promises the notes.
    if (!update->downloadURL) {
        openUpdateDownloadPage();
        return;
    }
    m_services.updater.evaluateReadiness(m_lifetime.guard([this](const UpdateInstallReadiness& readiness) {
        // Verifying the bundle takes a moment, in which a second click or a new check may have moved on.
        if (is<Status::Available>(updateStatus()))
            install(readiness);
    }));
}

void UpdateFlow::install(const UpdateInstallReadiness& readiness)
{
    const auto& issues = readiness.issues;
    // A development build is refused with an explanation, even when there are other issues as
    // well. Any other issue sends the user to the download, and only a copy without issues
    // replaces itself.
    if (std::ranges::count(issues, UpdateInstallReadinessIssue::developmentBuild) > 0) {
        const QString guidance = UpdateInstallReadiness::guidanceText(issues);
        m_statusMessage.set(guidance);
        fail(guidance);
    } else if (issues.empty() && m_pendingUpdateManifest && m_pendingUpdateManifest->downloadURL) {
        downloadAndStageUpdate(*m_pendingUpdateManifest);
    } else {
        openUpdateDownloadPage();
    }
}

void UpdateFlow::downloadAndStageUpdate(const UpdateManifest& manifest)
{
    // Leaving Available here is what makes a second readiness answer drop out in
    // `installAvailableUpdate`.
    updateStatus.set(Status::Downloading{manifest.version});
    const auto showProgress = [this](double fraction) {
        // A progress report that comes after the download has ended must not turn ReadyToRestart
        // or Failed back into Downloading. The version is carried over from the state being
        // replaced.
        if (const auto* download = std::get_if<Status::Downloading>(&updateStatus()))
            updateStatus.set(Status::Downloading{download->latestVersion, fraction});
    };
    m_services.updater.stage(manifest, m_lifetime.guard(showProgress),
                             m_lifetime.guard([this](const StagingResult& result) { finishStaging(result); }));
}

void UpdateFlow::finishStaging(const StagingResult& result)
{
    if (!result) {
        fail(result.error().errorDescription());
        return;
    }
    // Kept before the state changes: once ReadyToRestart is visible, a click leads to
    // `restartToInstallUpdate`, which needs it.
    m_stagedUpdate = *result;
    updateStatus.set(Status::ReadyToRestart{result->version});
    m_services.dictation.showUpdateReadyNotice(result->version);
}

void UpdateFlow::restartToInstallUpdate()
{
    // An update is applied once: a failure has removed its files, and a success has started the replacement.
    const auto staged = std::exchange(m_stagedUpdate, std::nullopt);
    if (!staged)
        return;
    // A failure ends in Failed, from where the next action is a new check, not another attempt
    // with the same files.
    if (const auto applied = m_services.updater.apply(*staged, m_services.build.bundlePath); !applied)
        fail(applied.error().errorDescription());
}

void UpdateFlow::dismissStagedUpdate()
{
    m_stagedUpdate.reset();
    // The manifest is still there from the check, so the offer can be rebuilt without asking the
    // server again. Without one, the state returns to Idle.
    if (const auto& manifest = m_pendingUpdateManifest) {
        updateStatus.set(Status::Available{m_currentVersion, manifest->version, manifest->downloadURL,
                                           updateReleasePageURL(m_services.build)});
    } else {
        updateStatus.set(Status::Idle{m_currentVersion});
    }
}

void UpdateFlow::openUpdateDownloadPage()
{
    // The archive's address is used only while the state offers one; otherwise the release notes
    // open, and the message says to go on from there.
    if (const auto* update = std::get_if<Status::Available>(&updateStatus()); update && update->downloadURL) {
        m_services.workspace.open(*update->downloadURL);
        m_statusMessage.set(L10n::text("已打开更新下载地址", "Update download link opened"));
        return;
    }
    showUpdateReleaseNotes();
    m_statusMessage.set(
        L10n::text("已打开更新说明，请按页面提示下载", "Release notes opened. Follow the page to download."));
}

void UpdateFlow::showUpdateReleaseNotes()
{
    // Not every state carries a page of its own; the build's release page stands in for it.
    const QUrl page = updateStatus().releaseNotesURL().value_or(updateReleasePageURL(m_services.build));
    m_links.presentExternalLink(ExternalWebLink::releaseNotesLink(page));
}

void UpdateFlow::fail(const QString& reason)
{
    // Failed keeps the release page, so the user can still get to the notes and the download by
    // hand.
    updateStatus.set(Status::Failed{m_currentVersion, reason, updateReleasePageURL(m_services.build)});
}

} // namespace tavelin
