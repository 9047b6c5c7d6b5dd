// The running application: it owns every service, window and menu, wires them to each other and starts them up.
#pragma once

#include "app/AccountSession.h"
#include "app/AppServices.h"
#include "app/AppWindows.h"
#include "app/GlobalShortcuts.h"
#include "app/LaunchRequest.h"
#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "app/StatusItem.h"
#include "base/Callback.h"
#include "panel/ControlPanelViewModel.h"

#include <QObject>

namespace tavelin {

class AppDelegate {
public:
    /// All four outlive the delegate. The crash reporter may be null.
    AppDelegate(Scheduler& scheduler, const BuildValues& build, const Folders& folders, CrashReporter* crashReporter);

    /// Call once, before the event loop runs.
    void applicationDidFinishLaunching(const LaunchRequest& request);
    /// The program was started again. A launch that asks for nothing shows the control panel.
    void handleLaterLaunch(const LaunchRequest& request);

    /// Ends the event loop. No window is asked first, because closing the wizard would open the control panel.
    static void terminate();

private:
    void connectCallbacks();
    void registerWithDesktop();
    void finishLaunchingOnceReady(const LaunchRequest& request);
    void showRollbackNoticeIfNeeded();
    void scheduleFirstWindow();
    void perform(const LaunchRequest& request);
    void refreshPermissionState();
    void interfaceLanguageChanged();
    void after(Seconds delay, Callback<> step);

    AppServices m_services;
    ControlPanelViewModel m_model;
    AppWindows m_windows;
    AccountSession m_account;
    GlobalShortcuts m_shortcuts;
    MenuActions m_actions;
    StatusItem m_statusItem;
    MainMenu m_mainMenu;
    QObject m_connections;
    Lifetime m_lifetime;
};

} // namespace tavelin
