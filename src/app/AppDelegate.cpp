#include "app/AppDelegate.h"

#include "app/AppIcons.h"
#include "app/AppLog.h"
#include "platform/linux/DesktopRegistration.h"
#include "platform/linux/X11Compositor.h"
#include "uikit/ApplicationLook.h"
#include "uikit/FloatingWindow.h"
#include "update/UpdateScript.h"

#include <QApplication>

namespace tavelin {
namespace {

constexpr Seconds onboardingDelay = 400ms;
constexpr Seconds controlPanelDelay = 600ms;
constexpr Seconds quotaRefreshDelay = 1s;
constexpr Seconds permissionNoticeDelay = 1800ms;
constexpr Seconds updateCheckDelay = 2400ms;

} // namespace

AppDelegate::AppDelegate(Scheduler& scheduler, const BuildValues& build, const Folders& folders,
                         CrashReporter* crashReporter)
    : m_services(scheduler, build, folders, crashReporter, terminate)
    , m_model(m_services.forPanel())
    , m_windows(m_model)
    , m_account(m_model, m_windows)
    , m_shortcuts(m_model, m_services.desktop.platform.keyboard)
    , m_actions(m_model, m_windows, terminate)
    , m_statusItem(m_model, m_actions)
    , m_mainMenu(m_actions, m_services.desktop.platform.workspace)
{
}

void AppDelegate::applicationDidFinishLaunching(const LaunchRequest& request)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(releaseBundleIdentifier);
    QApplication::setWindowIcon(windowIcon());
    applyApplicationLook();
    FloatingWindow::setCompositorCheck(isCompositorRunning);
    FloatingWindow::setInputShaper(setInputShape);

    connectCallbacks();
    m_account.restoreSession();
    m_services.system.whenReady(m_lifetime.guard([this, request] { finishLaunchingOnceReady(request); }));
    after(quotaRefreshDelay, [this] { m_services.quota.refresh(); });
    m_statusItem.show();
}

void AppDelegate::handleLaterLaunch(const LaunchRequest& request)
{
    if (request == LaunchRequest{})
        m_windows.showControlPanel();
    else
        perform(request);
}

void AppDelegate::terminate()
{
    QApplication::exit();
}

void AppDelegate::connectCallbacks()
{
    const auto opens = [this](PanelPage page) {
        return m_lifetime.guard([this, page] { m_windows.showControlPanel(page); });
    };
    m_services.dictation.onOpenHistory = opens(PanelPage::history);
    m_services.dictation.onOpenAccount = opens(PanelPage::account);
    m_services.dictation.onOpenSettings = opens(PanelPage::settings);
    m_services.notifications.onUpdateAction = m_lifetime.guard([this] { m_actions.runUpdateMenuAction(); });

    m_model.shortcuts.onGlobalShortcutsChange =
        m_lifetime.guard([this](const GlobalShortcutChoices& choices) { m_shortcuts.globalShortcutsChanged(choices); });
    m_shortcuts.onStarted = m_lifetime.guard([this] { m_statusItem.refreshStatusItem(); });
    m_model.permissions.onRequiredPermissionsChanged = m_lifetime.guard([this] { refreshPermissionState(); });
    m_model.settings.onInterfaceLanguageChange = m_lifetime.guard([this] { interfaceLanguageChanged(); });

    m_windows.onRequiredPermissionsChanged = m_lifetime.guard([this] { refreshPermissionState(); });
    m_windows.onWindowBuilt = m_lifetime.guard([this](QWidget& window) { m_mainMenu.attachTo(window); });
}

/// Until the desktop's services have answered, their permissions would count as missing.
void AppDelegate::finishLaunchingOnceReady(const LaunchRequest& request)
{
    m_shortcuts.registerGlobalShortcuts(GlobalShortcuts::Occasion::launch);
    m_model.refreshState();
    QObject::connect(qApp, &QApplication::applicationStateChanged, &m_connections, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshPermissionState();
    });

    showRollbackNoticeIfNeeded();
    scheduleFirstWindow();
    registerWithDesktop();
    perform(request);
}

void AppDelegate::registerWithDesktop()
{
    if (m_services.store.preferences().launchAtLogin) {
        if (const auto registered = m_services.loginItem.registerLoginItem(true); !registered)
            appLog("Login item startup sync failed: {}", registered.error());
    }
    const auto installed = installDesktopEntry(":/packaging", m_services.launcher, m_services.folders,
                                               m_services.desktop.platform.workspace);
    if (!installed)
        appLog("The desktop entry could not be installed: {}", installed.error());
}

void AppDelegate::showRollbackNoticeIfNeeded()
{
    undoInterruptedReplacement(m_services.build, m_services.folders);
    if (takeRollbackMarker(m_services.folders))
        m_services.notifications.post(updateRolledBackNotification());
}

void AppDelegate::scheduleFirstWindow()
{
    if (!m_windows.isOnboardingCompleted()) {
        after(onboardingDelay, [this] { m_windows.showOnboarding(); });
        return;
    }
    after(controlPanelDelay, [this] { m_windows.showControlPanel(); });
    after(permissionNoticeDelay, [this] {
        m_services.notifications.post(
            missingPermissionsNotification(m_services.desktop.permissions.missingRequiredPermissions()));
    });
    after(updateCheckDelay, [this] { m_model.updates.checkForUpdatesIfDue(m_services.scheduler.now()); });
}

void AppDelegate::perform(const LaunchRequest& request)
{
    m_account.handleOpenURLs(request.addresses);
    if (request.action)
        m_actions.perform(*request.action);
}

void AppDelegate::refreshPermissionState()
{
    m_model.refreshState();
    m_shortcuts.registerGlobalShortcuts(GlobalShortcuts::Occasion::recheck);
    m_statusItem.refreshStatusItem();
}

void AppDelegate::interfaceLanguageChanged()
{
    m_statusItem.buildStatusMenu();
    m_mainMenu.buildMainMenu();
    m_statusItem.refreshStatusItem();
}

void AppDelegate::after(Seconds delay, Callback<> step)
{
    m_services.scheduler.after(delay, m_lifetime.guard(std::move(step))).detach();
}

} // namespace tavelin
