/*
 * Makes the control panel's window and its root view once, on construction, and from then on shows
 * that same window. The view model is held by reference, so it must outlive the controller.
 */
#include "panel/ControlPanelWindowController.h"

#include "model/DesignTokens.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/AppWindow.h"

namespace tavelin {
namespace {

constexpr QSize initialSize(980, 680);
constexpr QSize smallestSize(880, 600);

} // namespace

ControlPanelWindowController::ControlPanelWindowController(ControlPanelViewModel& viewModel,
                                                           const PageFactory& makePage)
    : m_viewModel(viewModel)
    , m_window(std::make_unique<AppWindow>(ControlPanelRootView(viewModel, makePage), initialSize,
                                           DesignTokens::surfaceMuted))
{
    m_window->setWindowTitle("Tavelin");
    m_window->setMinimumSize(smallestSize);
    // Reads the controller's own callback when the window closes, so a handler assigned after
    // construction is still called.
    m_window->onClose = [this] { notify(onClose); };
}

// Defined here because `unique_ptr` needs the complete `AppWindow` to delete it, and the header
// only declares that class.
ControlPanelWindowController::~ControlPanelWindowController() = default;

void ControlPanelWindowController::show(std::optional<PanelPage> page)
{
    if (page)
        m_viewModel.selectPage(*page);
    m_viewModel.refreshOnShow();
    m_window->bringToFront();
}

void ControlPanelWindowController::releaseWhileClosed()
{
    m_window->releaseWhileClosed();
}

QWidget& ControlPanelWindowController::window() const
{
    return *m_window;
}

} // namespace tavelin
