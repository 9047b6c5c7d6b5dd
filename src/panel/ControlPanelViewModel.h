// The one model behind the control panel. It owns no data: each unit holds an observed copy of its part of the store
// or the system, and performs the changes that the pages ask for. Main thread only.
//
//     model.settings.preferences().syncEnabled        model.settings.setCloudAIEnabled(true);
//     model.dictionary.entries()                      model.updates.checkForUpdates();
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "model/OrvelUIState.h"
#include "model/UsageTracker.h"
#include "panel/AccessListSettings.h"
#include "panel/AuthFormModel.h"
#include "panel/MicrophoneSettings.h"
#include "panel/PanelDictionary.h"
#include "panel/PanelHistory.h"
#include "panel/PanelLinks.h"
#include "panel/PanelPage.h"
#include "panel/PanelServices.h"
#include "panel/PermissionSettings.h"
#include "panel/PreferenceSettings.h"
#include "panel/ShortcutSettings.h"
#include "panel/UpdateFlow.h"

namespace tavelin {

class ControlPanelViewModel {
public:
    /// Takes over the dictation controller's `onStateChange`, `onStatusChange` and `onRestartForUpdate`, and the
    /// network monitor's `onStatusChange`.
    explicit ControlPanelViewModel(const PanelServices& running);

    PanelServices services;

    /// A copy of the engine's published state.
    Observed<OrvelUIState> state;
    /// The latest word from the engine, the menus, the account page or the update flow. No view shows it.
    Observed<QString> statusMessage;
    Observed<bool> isNetworkReachable{true};

    Observed<PanelPage> selectedPage{startPage()};
    Observed<SettingsPane> selectedSettingsPane{SettingsPane::shortcuts};

    /// Of today, and of the last 7 and 30 days.
    Observed<DailyUsage> todayUsage;
    Observed<UsageSummary> weeklyUsageSummary;
    Observed<UsageSummary> usageSummary;

    PreferenceSettings settings;
    PanelHistory history;
    PanelDictionary dictionary;
    ShortcutSettings shortcuts;
    AccessListSettings accessList;
    MicrophoneSettings microphone;
    PermissionSettings permissions;
    PanelLinks links;
    UpdateFlow updates;
    AuthFormModel authFormModel;

    /// Selecting the account page while signed in fetches the profile again.
    void selectPage(PanelPage page);
    /// Leaving the audio pane stops the microphone test.
    void selectSettingsPane(SettingsPane pane);

    /// For whoever has changed the store behind the model's back.
    void reloadFromStore();
    /// Brings every copy up to date.
    void refreshOnShow();
    /// Has the engine look at the system again, and copies its state.
    void refreshState();
    /// Takes the sign-in state from the store, and tells the followers of `state` even when that is unchanged.
    void refreshAuthState();

    /// Chinese in both interface languages.
    QString modelErrorBannerText() const;

    QString diagnosticsReportText() const;
    void copyDiagnosticsReport() const;
    void copyFeedbackPackage(const QString& text, bool attachMostRecentRecord);
    /// Copies the feedback package, then opens the web site's feedback page.
    void sendFeedback(const QString& text = {}, bool attachMostRecentRecord = false);
    void copyInvitationText() const;

private:
    void listenToEngine();
    void takeEngineState(const OrvelUIState& engineState);
    void takeNetworkStatus(bool reachable);
    void reloadUsage();

    Lifetime m_lifetime;
};

} // namespace tavelin
