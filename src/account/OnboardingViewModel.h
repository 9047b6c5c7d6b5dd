// The state behind the first-run wizard: the required permissions, who is signed in, and the key to try. Main thread
// only.
#pragma once

#include "backend/ProfileService.h"
#include "base/Callback.h"
#include "base/Observed.h"
#include "base/Scheduler.h"
#include "model/Enumerations.h"
#include "model/GlobalShortcutChoices.h"
#include "panel/AuthFormModel.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace tavelin {

class OrvelLocalStore;
class PermissionService;
class Workspace;
struct BuildValues;

/// All of them outlive the wizard.
struct OnboardingServices {
    Scheduler& scheduler;
    const BuildValues& build;
    OrvelLocalStore& store;
    AuthService& auth;
    ProfileService& profile;
    PermissionService& permissions;
    Workspace& workspace;
};

/// In the order in which the wizard lists them.
inline constexpr std::array onboardingPermissions{OrvelPermissionKind::microphone, OrvelPermissionKind::accessibility,
                                                  OrvelPermissionKind::inputMonitoring};

class OnboardingViewModel {
public:
    /// Reads the permissions and the account at once.
    explicit OnboardingViewModel(const OnboardingServices& running);

    OnboardingServices services;

    /// Whether each is granted; one that is absent is not.
    Observed<std::map<OrvelPermissionKind, bool>> permissionSnapshot;
    Observed<bool> isSignedIn;
    Observed<std::optional<QString>> accountEmail;
    Observed<AccountPlan> accountPlan{AccountPlan::free};
    AuthFormModel authFormModel;
    /// Set when the microphone's button found no sound settings tool to open; the button is then left out.
    Observed<bool> isSoundToolMissing;

    Callback<> onFinish;
    /// Raised when a refresh finds another snapshot than the one before.
    Callback<> onRequiredPermissionsChanged;

    void refreshPermissionSnapshot();
    /// Refreshes now, and then once a second.
    void startPermissionPolling();
    void stopPermissionPolling();
    /// A microphone that is still not connected once asked for leads to the sound settings.
    void requestPermission(OrvelPermissionKind kind);
    void openSystemSettings(OrvelPermissionKind kind) const;

    /// These three read the snapshot.
    bool isGranted(OrvelPermissionKind kind) const;
    std::vector<OrvelPermissionKind> missingPermissions() const;
    std::optional<QString> missingPermissionHint() const;

    void refreshAccount();
    /// For the profile fetch after a browser sign-in: it refreshes the account, if this model still exists.
    Callback<ProfileResult> profileFetchedClosure();

    ShortcutSetting<HandsFreeShortcutChoice> handsFreeShortcut() const;
    /// The whole shortcut, since its first key alone starts nothing. Pass it through `withPlatformKeyNames` where it is
    /// shown.
    QString hotkeyKeyLabel() const;

    void finish();

private:
    Cancellable m_permissionTimer;
    Lifetime m_lifetime;
};

} // namespace tavelin
