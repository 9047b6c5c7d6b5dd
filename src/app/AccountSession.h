// Brings a sign-in into the running application, from the keychain or from the browser, and keeps every place that
// shows the account in step with it.
#pragma once

#include "base/Callback.h"

#include <QUrl>

#include <vector>

namespace tavelin {

class AppWindows;
class ControlPanelViewModel;

class AccountSession {
public:
    /// Takes over the authentication service's `onAccountChange`.
    AccountSession(ControlPanelViewModel& model, AppWindows& windows);

    /// Returns at once: the keyring may ask for its password first.
    void restoreSession();
    /// Addresses that are not sign-in callbacks are ignored.
    void handleOpenURLs(const std::vector<QUrl>& addresses);

private:
    void resumeStoredSession();
    void signedInFromBrowser();
    void fetchProfile();
    void showAccount();

    ControlPanelViewModel& m_model;
    AppWindows& m_windows;
    Lifetime m_lifetime;
};

} // namespace tavelin
