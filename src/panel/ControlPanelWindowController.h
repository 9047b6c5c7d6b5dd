// The one window of the control panel. It is built once; closing it only hides it.
#pragma once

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

    /// Refreshes the model and brings the window to the front. Without a page, it opens where the user left it.
    void show(std::optional<PanelPage> page = std::nullopt);

    QWidget& window() const;

private:
    ControlPanelViewModel& m_viewModel;
    std::unique_ptr<AppWindow> m_window;
};

} // namespace tavelin
