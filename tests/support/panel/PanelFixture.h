// The real view model of the control panel on the engine's fixture. Hold one or derive from it. It starts in the
// interface language that is current, and puts that back when it ends.
#pragma once

#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "panel/ControlPanelViewModel.h"
#include "panel/ControlPanelWindowController.h"
#include "platform/NetworkReachabilityMonitor.h"
#include "support/DesktopNotifications.h"
#include "support/engine/EngineFixture.h"
#include "support/model/ScopedLocale.h"
#include "support/platform/FakeFileDialogs.h"
#include "support/platform/FakeLoginItem.h"
#include "support/platform/FakeNotificationCenter.h"
#include "support/update/FakeAppUpdating.h"

#include <QSize>

namespace tavelin::test {

/// All that the view model needs, for a test that wants to make one itself.
struct PanelServicesFixture : EngineFixture {
    ScopedLocale language{L10n::current()};
    AuthService auth{backend, [this](const QUrl& address) { desktop.workspace.open(address); }};
    ProfileService profile{backend};
    FakeAppUpdating updater;
    FakeNotificationCenter notificationCenter{scheduler};
    DesktopNotifications notifications{scheduler, notificationCenter, desktop.services.permissions};
    NetworkReachabilityMonitor network;
    FakeLoginItem loginItem;
    FakeFileDialogs fileDialogs;

    /// The running version is 1.4.0, and the web site is https://www.tavelin.test.
    PanelServicesFixture();

    PanelServices panelServices();
};

struct PanelFixture : PanelServicesFixture {
    ControlPanelViewModel model{panelServices()};
    std::optional<ControlPanelWindowController> windowController;
    /// How often the view of `followState` has run.
    int stateRenders = 0;

    /// Builds the real window around the pages, and shows it.
    QWidget& showPanel(const PageFactory& makePage, std::optional<PanelPage> page = std::nullopt,
                       QSize size = {980, 680});

    /// As the user does. `L10n::setCurrentLocale` alone would last only until the model's next reload.
    void useLanguage(L10n::AppLocale locale);
    void signInAs(AccountPlan plan);
    void setOnline(bool online);
    /// Checks for updates, and has the web site announce that version with a download.
    void findUpdate(const QString& version);
    /// Has a view follow `state` from now on, as the pages do.
    void followState();

private:
    QObject m_stateFollower;
};

} // namespace tavelin::test
