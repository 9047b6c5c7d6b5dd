/*
 * Joins the units of the control panel to the running services. The constructor fills the usage
 * and sign-in copies and registers for the callbacks of the engine, the network monitor and the
 * form. Engine states then arrive through the scheduler, and those that carry a result also reload
 * the store's copies and the usage. The diagnostics, feedback and invitation texts are put
 * together on request and go to the clipboard.
 */
#include "panel/ControlPanelViewModel.h"

#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "base/Format.h"
#include "engine/DictationController.h"
#include "model/OrvelLocalStore.h"
#include "platform/Clipboard.h"
#include "platform/NetworkReachabilityMonitor.h"
#include "support/Diagnostics.h"
#include "support/FeedbackTexts.h"
#include "support/HomeReferralInvite.h"

namespace tavelin {
namespace {

constexpr int daysOfAWeek = 7;
constexpr int daysOfAMonth = 30;

} // namespace

// Members are built in the order of their declaration, so settings, links and statusMessage must
// stay declared ahead of the units that take them. The callbacks given to settings and permissions
// reach members that are built later, and must not be called during construction.
ControlPanelViewModel::ControlPanelViewModel(const PanelServices& running)
    : services(running)
    , state(services.dictation.state())
    , settings(services, [this] { reloadFromStore(); })
    , history(services)
    , dictionary(services)
    , shortcuts(services.store)
    , accessList(services)
    , microphone(services, settings)
    , permissions(services, [this] { refreshState(); })
    , links(services)
    , updates(services, settings, links, statusMessage)
    , authFormModel(services.auth, services.profile)
{
    reloadUsage();
    refreshAuthState();
    listenToEngine();
    services.network.onStatusChange = m_lifetime.guard([this](bool reachable) { takeNetworkStatus(reachable); });
    authFormModel.onAuthenticated = [this] { refreshAuthState(); };
}

void ControlPanelViewModel::listenToEngine()
{
    DictationController& dictation = services.dictation;
    dictation.onRestartForUpdate = m_lifetime.guard([this] { updates.restartToInstallUpdate(); });
    dictation.onStatusChange = m_lifetime.guard([this](const QString& status) { statusMessage.set(status); });
    // Queued, because the engine publishes in the middle of its work, before the store has all of a result.
    dictation.onStateChange = m_lifetime.guard([this](const OrvelUIState& engineState) {
        // Captures the state by copy, since the engine's reference need not last until the queued
        // call runs.
        services.scheduler.post(m_lifetime.guard([this, engineState] { takeEngineState(engineState); }));
    });
}

void ControlPanelViewModel::takeEngineState(const OrvelUIState& engineState)
{
    state.set(engineState);
    // Only these two states cause a reload. The others just replace the copy of the state.
    if (is<OrvelRecordingState::ResultReady>(engineState.recordingState)
        || is<OrvelRecordingState::ResultInserted>(engineState.recordingState)) {
        reloadFromStore();
        reloadUsage();
    }
}

void ControlPanelViewModel::takeNetworkStatus(bool reachable)
{
    // Plain http is accepted only for a backend on this machine, which needs no route.
    reachable = reachable || services.build.apiURL.startsWith("http://");
    // With such a backend even a report of no network is stored as true, for the views and the
    // engine alike, so no offline banner follows from it.
    isNetworkReachable.set(reachable);
    services.dictation.setNetworkReachable(reachable);
}

void ControlPanelViewModel::selectPage(PanelPage page)
{
    selectedPage.set(page);
    // The page is already selected while the fetch runs. Its answer refreshes the sign-in state
    // whether or not the fetch succeeded.
    if (page == PanelPage::account && state().authState.isSignedIn())
        services.profile.fetchProfile(m_lifetime.guard([this](const ProfileResult&) { refreshAuthState(); }));
}

void ControlPanelViewModel::selectSettingsPane(SettingsPane pane)
{
    // Must look at the old pane before the new one is set. Choosing the audio pane while it is
    // open leaves the test running.
    if (selectedSettingsPane() == SettingsPane::audio && pane != SettingsPane::audio)
        microphone.stopMicrophoneTest(true);
    selectedSettingsPane.set(pane);
}

void ControlPanelViewModel::reloadFromStore()
{
    // Usage is not included: a caller that needs it calls reloadUsage as well.
    history.reload();
    dictionary.reload();
    accessList.reload();
    settings.reload();
    shortcuts.reload();
}

void ControlPanelViewModel::reloadUsage()
{
    todayUsage.set(services.usage.today());
    weeklyUsageSummary.set(services.usage.summary(daysOfAWeek));
    usageSummary.set(services.usage.summary(daysOfAMonth));
}

void ControlPanelViewModel::refreshOnShow()
{
    refreshState();
    reloadFromStore();
    permissions.refreshAdvancedPermissions();
    reloadUsage();
}

void ControlPanelViewModel::refreshState()
{
    services.dictation.refreshState();
    // Copied only after the engine has looked again, or the views would get the earlier state.
    state.set(services.dictation.state());

    // A token that ran out while nothing was dictated counts as signed out, though the user never did.
    if (AuthService::sessionState(services.store.loadSession(), services.scheduler.now())
        == SessionState::expiredWithRefreshToken) {
        // A renewed session leads to a second pass, which copies the state anew. If the renewal
        // fails, nothing more happens until the next refresh.
        services.auth.ensureValidSession(m_lifetime.guard([this](bool isValid) {
            if (isValid)
                refreshState();
        }));
    }
}

// Replaces only the sign-in part of the shown state and leaves the rest as the engine last gave
// it.
void ControlPanelViewModel::refreshAuthState()
{
    // Its callers have just fetched the profile, or tried to: whatever came of it, the views that follow the state
    // hear of it, also when the stored sign-in is as it was.
    state.update([this](OrvelUIState& shown) { shown.authState = services.store.authState(); }, Notify::always);
}

QString ControlPanelViewModel::modelErrorBannerText() const
{
    const auto* failure = std::get_if<OrvelModelStatus::Failed>(&state().modelStatus);
    // The message "timeout" gives "本地语音模型异常：timeout。" and the advice after it. Without a failure
    // or a message, the colon is left out too.
    const QString cause = failure && !failure->message.isEmpty() ? format("：{}", failure->message) : QString();
    return format("本地语音模型异常{}。可导出诊断包并重新下载。", cause);
}

QString ControlPanelViewModel::diagnosticsReportText() const
{
    // Taken mostly from the panel's own units, so the report can differ from a store that has
    // changed since the last reload. The tone profiles are loaded from the store here.
    const SupportDiagnosticsSnapshot snapshot{
        .state = state(),
        .preferences = settings.preferences(),
        .globalShortcutChoices = shortcuts.globalShortcutChoices(),
        .history = history.items(),
        .dictionary = dictionary.entries(),
        .appToneProfiles = services.store.loadToneProfiles(),
        .availableMicrophones = microphone.availableMicrophones(),
        .usageToday = todayUsage(),
        .usageSummary = usageSummary(),
        .authState = state().authState,
    };
    return diagnosticsReport(
        snapshot,
        {services.build, services.scheduler, services.permissions, services.selection, services.store.archive()});
}

void ControlPanelViewModel::copyDiagnosticsReport() const
{
    services.clipboard.setText(diagnosticsReportText());
}

void ControlPanelViewModel::copyFeedbackPackage(const QString& text, bool attachMostRecentRecord)
{
    std::optional<DictationHistoryItem> record;
    // Relies on the history holding its newest record first. With an empty history the record
    // stays unset, even if one was asked for.
    if (attachMostRecentRecord && !history.items().empty())
        record = history.items().front();
    services.clipboard.setText(productFeedbackText(record, text, diagnosticsReportText(), services.scheduler.now()));
    // Tells whether a record was really attached, not whether one was requested.
    statusMessage.set(feedbackPackageCopiedText(record.has_value()));
}

void ControlPanelViewModel::sendFeedback(const QString& text, bool attachMostRecentRecord)
{
    // The copy comes first, so that the package is on the clipboard when the page opens.
    copyFeedbackPackage(text, attachMostRecentRecord);
    links.openFeedbackPage();
}

void ControlPanelViewModel::copyInvitationText() const
{
    services.clipboard.setText(makeHomeReferralInvite(settings.preferences(), services.build).shareText);
}

} // namespace tavelin
