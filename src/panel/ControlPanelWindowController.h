// The one window of the control panel. Closing it only hides it, and dismisses a sheet that was open on it: the page,
// what was typed and chosen in it, and where it was scrolled to are there again when it is shown.
#pragma once

#include "base/Callback.h"
#include "panel/ControlPanelRootView.h"

#include <memory>
#include <optional>

class QWidget;

namespace tavelin {

class AppWindow;

class ControlPanelWindowController {
public:
    ControlPanelWindowController(ControlPanelViewModel& viewModel, const PageFactory& makePage);
    ~ControlPanelWindowController();

    /// The window is about to close.
    Callback<> onClose;

    /// Refreshes the model and brings the window to the front. Without a page, it opens where the user left it.
    void show(std::optional<PanelPage> page = std::nullopt);
    /// While the window is closed, lets go of what showing it makes again.
    void releaseWhileClosed();

    QWidget& window() const;

private:
    ControlPanelViewModel& m_viewModel;
    std::unique_ptr<AppWindow> m_window;
};

} // namespace tavelin
