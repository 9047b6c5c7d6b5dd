// Drives the update cycle: checks the manifest, downloads and stages a newer version, and restarts into it.
#pragma once

#include "base/Callback.h"
#include "base/Date.h"
#include "base/Observed.h"
#include "panel/PanelServices.h"
#include "update/AppUpdating.h"
#include "update/UpdateStatusViewState.h"

#include <optional>

namespace tavelin {

class PanelLinks;
class PreferenceSettings;

class UpdateFlow {
public:
    UpdateFlow(const PanelServices& services, PreferenceSettings& settings, PanelLinks& links,
               Observed<QString>& statusMessage);

    Observed<UpdateStatusViewState> updateStatus;
    Observed<std::optional<Date>> lastUpdateCheckCompletedAt;

    const QString& currentVersion() const { return m_currentVersion; }
    /// Empty unless an update is available or waits for the restart. Chinese in both interface languages.
    QString updateBannerText() const;

    /// An automatic check records when it began, and keeps quiet unless it finds a version.
    void checkForUpdates(bool automatic = false);
    /// At most once a day, and only while automatic checks are on.
    void checkForUpdatesIfDue(Date now);

    /// Takes the next step from the current state: check, install or restart.
    void performUpdateAction();
    /// A copy that cannot replace itself sends the user to the download instead.
    void installAvailableUpdate();
    void restartToInstallUpdate();
    /// "Later": the update is offered again, to be downloaded anew.
    void dismissStagedUpdate();
    void showUpdateReleaseNotes();

private:
    void applyUpdateCheckResult(const UpdateCheckResult& result, bool automatic);
    void install(const UpdateInstallReadiness& readiness);
    void downloadAndStageUpdate(const UpdateManifest& manifest);
    void finishStaging(const StagingResult& result);
    void openUpdateDownloadPage();
    void fail(const QString& reason);

    PanelServices m_services;
    PreferenceSettings& m_settings;
    PanelLinks& m_links;
    Observed<QString>& m_statusMessage;
    QString m_currentVersion;
    std::optional<UpdateManifest> m_pendingUpdateManifest;
    std::optional<StagedUpdate> m_stagedUpdate;
    Lifetime m_lifetime;
};

} // namespace tavelin
