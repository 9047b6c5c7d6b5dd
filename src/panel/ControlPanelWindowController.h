// The one window of the control panel. Closing it only hides it; its owner decides whether to keep it.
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

    /// The window is about to close. Destroy the controller only on a later turn of the event loop.
    Callback<> onClose;

    /// Refreshes the model and brings the window to the front. Without a page, it opens where the user left it.
    void show(std::optional<PanelPage> page = std::nullopt);

    QWidget& window() const;

private:
    ControlPanelViewModel& m_viewModel;
    std::unique_ptr<AppWindow> m_window;
};

} // namespace tavelin
