// The application's two windows, the control panel and the first-run wizard. Neither is built before it is shown. The
// program spends most of its life in the tray, so a closed window gives back what it can: the wizard is not kept, and
// the control panel is kept only hidden, to open again as the user left it, without its picture, its laid-out text and
// the faces it drew with.
#pragma once

#include "base/Callback.h"
#include "panel/PanelPage.h"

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
    std::unique_ptr<OnboardingWindowController> m_onboarding;
    Lifetime m_lifetime;
};

} // namespace tavelin
