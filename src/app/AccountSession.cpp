#include "app/AccountSession.h"

#include "account/OnboardingViewModel.h"
#include "app/AppLog.h"
#include "app/AppWindows.h"
#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "backend/QuotaService.h"
#include "model/OrvelLocalStore.h"
#include "panel/ControlPanelViewModel.h"

namespace tavelin {

AccountSession::AccountSession(ControlPanelViewModel& model, AppWindows& windows)
    : m_model(model)
    , m_windows(windows)
{
    m_model.services.auth.onAccountChange = m_lifetime.guard([this] {
        m_model.services.quotaService.accountDidChange();
        showAccount();
    });
}

void AccountSession::restoreSession()
{
    m_model.services.store.loadSecrets(m_lifetime.guard([this](const KeychainStatus&) { resumeStoredSession(); }));
}

void AccountSession::handleOpenURLs(const std::vector<QUrl>& addresses)
{
    for (const QUrl& address : addresses) {
        m_model.services.auth.handleAuthCallback(address, m_lifetime.guard([this](const SessionResult& session) {
            if (session)
                signedInFromBrowser();
            else
                appLog("A sign-in callback was refused: {}", session.error().errorDescription());
        }));
    }
}

void AccountSession::resumeStoredSession()
{
    const PanelServices& services = m_model.services;
    const auto session = services.store.loadSession();
    if (!session)
        return;
    showAccount();
    if (session->isUsable(services.scheduler.now())) {
        fetchProfile();
    } else if (session->refreshToken) {
        services.auth.refreshSession(m_lifetime.guard([this](const SessionResult& refreshed) {
            if (refreshed)
                fetchProfile();
        }));
    }
}

void AccountSession::signedInFromBrowser()
{
    showAccount();
    if (!m_windows.onboardingModel()) {
        m_model.refreshAuthState();
        m_model.statusMessage.set("已登录");
        m_windows.showControlPanel();
    }
    fetchProfile();
}

void AccountSession::fetchProfile()
{
    // Whatever came of the fetch, the views that follow the account hear of it, also when nothing changed.
    m_model.services.profile.fetchProfile(m_lifetime.guard([this](const ProfileResult&) {
        showAccount();
        m_model.refreshAuthState();
    }));
}

void AccountSession::showAccount()
{
    // Through the engine, or its next publication would put the old account back.
    m_model.refreshState();
    if (OnboardingViewModel* wizard = m_windows.onboardingModel())
        wizard->refreshAccount();
}

} // namespace tavelin
