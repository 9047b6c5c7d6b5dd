// The application's two windows, the control panel and the first-run wizard. Neither is built before it is shown, and
// neither is kept once it is closed: the program spends most of its life in the tray, and a closed window would hold
// its views, their laid-out text and its picture all that time.
#pragma once

#include "base/Callback.h"
#include "panel/PanelPage.h"

#include <QByteArray>

#include <memory>
#include <optional>

class QWidget;

namespace tavelin {

class ControlPanelViewModel;
class ControlPanelWindowController;
class OnboardingViewModel;
class OnboardingWindowController;

class AppWindows {
public:
    explicit AppWindows(ControlPanelViewModel& model);
    ~AppWindows();

    Callback<QWidget&> onWindowBuilt;
    /// The wizard has seen a permission change, or has been finished.
    Callback<> onRequiredPermissionsChanged;

    /// Without a page, it opens where the user left it.
    void showControlPanel(std::optional<PanelPage> page = std::nullopt);

    /// A wizard that is open already comes to the front. The control panel follows it, however it is closed.
    void showOnboarding();
    bool isOnboardingCompleted() const;
    /// Null unless the wizard is open.
    OnboardingViewModel* onboardingModel() const;

private:
    void buildControlPanel();
    void controlPanelClosed();
    void buildOnboarding();
    void onboardingFinished();
    void onboardingClosed();

    ControlPanelViewModel& m_model;
    std::unique_ptr<ControlPanelWindowController> m_controlPanel;
    /// Where the user left the control panel, for the next one to open there.
    QByteArray m_controlPanelPlace;
    std::unique_ptr<OnboardingWindowController> m_onboarding;
    Lifetime m_lifetime;
};

} // namespace tavelin
