/*
 * Keeps the wizard's state as copies: the permission service is read into one map, and the account
 * from the local store into three observed values. The pages and the queries for missing
 * permissions read these copies, so a change outside shows only after a refresh. Refreshes come
 * from the constructor, the poll timer, permission requests and a finished sign-in. Replies that
 * may arrive late go through the guard of m_lifetime, because the wizard can be closed before
 * them.
 */
#include "account/OnboardingViewModel.h"

#include "base/Format.h"
#include "desktop/PermissionService.h"
#include "desktop/ShortcutLabels.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"

#include <QStringList>

#include <utility>

namespace tavelin {
namespace {

constexpr Seconds pollInterval = 1s;

} // namespace

OnboardingViewModel::OnboardingViewModel(const OnboardingServices& running)
    : services(running)
    , authFormModel(running.auth, running.profile)
{
    // Capturing `this` without a guard works here because the form model is a member and ends with
    // this object.
    authFormModel.onAuthenticated = [this] { refreshAccount(); };
    refreshPermissionSnapshot();
    refreshAccount();
}

void OnboardingViewModel::refreshPermissionSnapshot()
{
    std::map<OrvelPermissionKind, bool> snapshot;
    for (const OrvelPermissionKind kind : onboardingPermissions)
        snapshot[kind] = services.permissions.isGranted(kind);
    // Without this check each poll would raise the callback once a second. The first refresh
    // always passes, since an empty map differs from one with three entries.
    if (snapshot == permissionSnapshot())
        return;
    permissionSnapshot.set(std::move(snapshot));
    // Raised after the snapshot is set, so a listener that calls isGranted gets the new answer.
    notify(onRequiredPermissionsChanged);
}

void OnboardingViewModel::startPermissionPolling()
{
    // Each shot arms the next one. The timer is armed before the refresh, because a listener may
    // stop the polling or finish the wizard during it: that cancels the new timer, whereas arming
    // afterwards would start the polling again.
    m_permissionTimer = services.scheduler.after(pollInterval, [this] { startPermissionPolling(); });
    refreshPermissionSnapshot();
}

void OnboardingViewModel::stopPermissionPolling()
{
    m_permissionTimer.cancel();
}

void OnboardingViewModel::requestPermission(OrvelPermissionKind kind)
{
    switch (kind) {
    case OrvelPermissionKind::microphone:
        services.permissions.requestMicrophoneAccess(m_lifetime.guard([this, kind](bool granted) {
            refreshPermissionSnapshot();
            // The settings open only if both the reply and the fresh snapshot say no. The flag is
            // rewritten each time, so a later attempt that does open them clears it.
            if (!granted && !isGranted(kind))
                isSoundToolMissing.set(!services.permissions.openPrivacySettings(kind));
        }));
        break;
    case OrvelPermissionKind::accessibility:
        services.permissions.requestAccessibility();
        // No reply is passed back for this request, so a permission granted later is noticed by
        // the polling.
        refreshPermissionSnapshot();
        break;
    case OrvelPermissionKind::inputMonitoring:
        services.permissions.requestInputMonitoring(true, m_lifetime.guard([this] { refreshPermissionSnapshot(); }));
        break;
    // The hotkey is not among the wizard's permissions, and nothing is requested for it.
    case OrvelPermissionKind::hotkey: break;
    }
}

void OnboardingViewModel::openSystemSettings(OrvelPermissionKind kind) const
{
    // Registration goes first, so that it has been asked for before the settings page appears.
    if (kind == OrvelPermissionKind::inputMonitoring || kind == OrvelPermissionKind::hotkey)
        services.permissions.registerInputMonitoring();
    services.permissions.openPrivacySettings(kind);
}

bool OnboardingViewModel::isGranted(OrvelPermissionKind kind) const
{
    const auto& snapshot = permissionSnapshot();
    return snapshot.contains(kind) && snapshot.at(kind);
}

std::vector<OrvelPermissionKind> OnboardingViewModel::missingPermissions() const
{
    // The parentheses matter: with braces the deduced type would be a vector of two iterators, not
    // of the permissions between them.
    std::vector missing(onboardingPermissions.begin(), onboardingPermissions.end());
    std::erase_if(missing, [this](OrvelPermissionKind kind) { return isGranted(kind); });
    return missing;
}

std::optional<QString> OnboardingViewModel::missingPermissionHint() const
{
    std::vector<OrvelPermissionKind> others = missingPermissions();
    if (others.empty())
        return std::nullopt;
    const QString separator = L10n::text("、", ", ");
    const auto titles = [&separator](const std::vector<OrvelPermissionKind>& kinds) {
        QStringList names;
        for (const OrvelPermissionKind kind : kinds)
            names << titleOf(kind);
        return names.join(separator);
    };
    // Built before the microphone is erased, so it names everything that is missing. With the
    // microphone and accessibility missing, the last text lists both here but only accessibility
    // as the item to look under.
    const QString stillNeeded = titles(others);
    // The microphone's row has neither an Allow button nor a settings link: it is plugged in, not granted.
    const bool lacksAMicrophone = std::erase(others, OrvelPermissionKind::microphone) > 0;
    if (others.empty())
        return format(L10n::text("还差 {}。接上麦克风后，这里会自动更新。",
                                 "Still need: {}. Once you connect one, this page notices by itself."),
                      stillNeeded);
    if (!lacksAMicrophone)
        return format(
            L10n::text("还差 {}。点「授权」没反应？用每项下方的「在系统设置里手动打开」。",
                       "Still need: {}. Tapped Allow with no response? Use “Open it in System Settings” under "
                       "each item."),
            stillNeeded);
    return format(
        L10n::text(
            "还差 {}。接上麦克风后，这里会自动更新；{}若点「授权」没反应，请用其下方的「在系统设置里手动打开」。",
            "Still need: {}. Once a microphone is connected, this page notices by itself. Tapped Allow "
            "with no response? Use “Open it in System Settings” under {}."),
        stillNeeded, titles(others));
}

void OnboardingViewModel::refreshAccount()
{
    const OrvelAuthState state = services.store.authState();
    const auto* account = std::get_if<OrvelAuthState::SignedIn>(&state);
    isSignedIn.set(account != nullptr);
    // Any state but SignedIn clears the email and falls back to the free plan, so nothing of the
    // previous account stays on show.
    accountEmail.set(account ? account->email : std::nullopt);
    accountPlan.set(account ? account->plan : AccountPlan::free);
}

Callback<ProfileResult> OnboardingViewModel::profileFetchedClosure()
{
    // The fetched result is not read: refreshAccount takes the account from the store.
    return m_lifetime.guard([this](const ProfileResult&) { refreshAccount(); });
}

ShortcutSetting<HandsFreeShortcutChoice> OnboardingViewModel::handsFreeShortcut() const
{
    return services.store.loadGlobalShortcutChoices().handsFree;
}

QString OnboardingViewModel::hotkeyKeyLabel() const
{
    return handsFreeShortcutLabel(handsFreeShortcut());
}

void OnboardingViewModel::finish()
{
    // Stopped first, so that no poll is pending when the listener takes the wizard down.
    stopPermissionPolling();
    notify(onFinish);
}

} // namespace tavelin
