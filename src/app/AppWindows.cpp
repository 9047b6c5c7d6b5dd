/*
 * Builds the control panel and the first-run wizard on demand, wires their callbacks and frees
 * memory after they close. Closing takes two steps: the callback runs inside the closing window's
 * code, so the release is posted to the scheduler for a later turn. Finishing the wizard records
 * the fact in the stored defaults and closes it, and its closing brings up the control panel.
 */
#include "app/AppWindows.h"

#include "account/AccountView.h"
#include "account/OnboardingWindowController.h"
#include "model/OrvelLocalStore.h"
#include "pages/DictionaryView.h"
#include "pages/HistoryView.h"
#include "pages/HomeView.h"
#include "panel/ControlPanelViewModel.h"
#include "panel/ControlPanelWindowController.h"
#include "platform/UserDefaults.h"
#include "platform/linux/AllocatorTuning.h"
#include "platform/linux/FontMemory.h"
#include "settings/SettingsView.h"
#include "uikit/TextBlock.h"

#include <QWidget>

#include <utility>

namespace tavelin {
namespace {

constexpr auto onboardingCompletedKey = "orvel.onboarding.completed";

View pageView(PanelPage page, ControlPanelViewModel& model)
{
    switch (page) {
    case PanelPage::home: return HomeView(model);
    case PanelPage::history: return HistoryView(model);
    case PanelPage::dictionary: return DictionaryView(model);
    case PanelPage::settings: return SettingsView(model);
    case PanelPage::account: return AccountView(model);
    }
    // There is no default case, so a page without a case above ends here, which is undefined
    // behaviour; a new PanelPage needs its own case.
    std::unreachable();
}

/// Once the closed control panel has forgotten its laid-out text: the faces it drew with, and the heap that freed. The
/// windows on show keep their faces.
void giveWindowMemoryBack()
{
    // The faces go before the heap is given back, so that the memory they held can go with it.
    releaseFontMemory(widgetFont(DesignTokens::field).family());
    giveFreedMemoryBack();
}

} // namespace

AppWindows::AppWindows(ControlPanelViewModel& model)
    : m_model(model)
{
}

// Defined here because unique_ptr needs the complete controller types to delete them, and the
// header only forward-declares them.
AppWindows::~AppWindows() = default;

void AppWindows::showControlPanel(std::optional<PanelPage> page)
{
    if (!m_controlPanel)
        buildControlPanel();
    m_controlPanel->show(page);
}

void AppWindows::buildControlPanel()
{
    m_controlPanel = std::make_unique<ControlPanelWindowController>(
        m_model, [&model = m_model](PanelPage selected) { return pageView(selected, model); });
    m_controlPanel->onClose = m_lifetime.guard([this] { controlPanelClosed(); });
    notify(onWindowBuilt, m_controlPanel->window());
}

void AppWindows::controlPanelClosed()
{
    // The window's own code is still running, and something may show the panel again before the next turn.
    m_model.services.scheduler.post(m_lifetime.guard([this] {
        // Reopened in the meantime: the panel is in use, so nothing is released. Its next close
        // posts a new check.
        if (m_controlPanel->window().isVisible())
            return;
        m_controlPanel->releaseWhileClosed();
        giveWindowMemoryBack();
    }));
}

void AppWindows::showOnboarding()
{
    if (!m_onboarding)
        buildOnboarding();
    m_onboarding->show();
}

bool AppWindows::isOnboardingCompleted() const
{
    return m_model.services.store.defaults().boolean(onboardingCompletedKey);
}

OnboardingViewModel* AppWindows::onboardingModel() const
{
    return m_onboarding ? &m_onboarding->viewModel : nullptr;
}

void AppWindows::buildOnboarding()
{
    const PanelServices& services = m_model.services;
    m_onboarding = std::make_unique<OnboardingWindowController>(OnboardingServices{
        .scheduler = services.scheduler,
        .build = services.build,
        .store = services.store,
        .auth = services.auth,
        .profile = services.profile,
        .permissions = services.permissions,
        .workspace = services.workspace,
    });
    // The callbacks are in place before the window is announced below, and before showOnboarding
    // shows it.
    m_onboarding->viewModel.onRequiredPermissionsChanged =
        m_lifetime.guard([this] { notify(onRequiredPermissionsChanged); });
    m_onboarding->viewModel.onFinish = m_lifetime.guard([this] { onboardingFinished(); });
    m_onboarding->onClose = m_lifetime.guard([this] { onboardingClosed(); });
    notify(onWindowBuilt, m_onboarding->window());
}

void AppWindows::onboardingFinished()
{
    // Stored before the listeners are told, so that they can already read it through
    // isOnboardingCompleted, and before the close that leads on to the control panel.
    m_model.services.store.defaults().setBoolean(onboardingCompletedKey, true);
    notify(onRequiredPermissionsChanged);
    m_onboarding->close();
}

void AppWindows::onboardingClosed()
{
    showControlPanel();
    // The wizard's own code is still running.
    m_model.services.scheduler.post(m_lifetime.guard([this] {
        m_onboarding.reset();
        // The control panel has taken its place, and draws with the same faces.
        giveFreedMemoryBack();
    }));
}

} // namespace tavelin
