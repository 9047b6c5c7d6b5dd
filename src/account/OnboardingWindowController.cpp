/*
 * Owns the wizard's window together with the view model behind it, and passes the window's closing
 * on to its own onClose.
 */
#include "account/OnboardingWindowController.h"

#include "account/OnboardingWizardView.h"
#include "model/DesignTokens.h"
#include "uikit/AppWindow.h"

namespace tavelin {

// The wizard view refers to viewModel, so that member has to be declared, and thereby initialised,
// before m_window.
OnboardingWindowController::OnboardingWindowController(const OnboardingServices& services)
    : viewModel(services)
    , m_window(
          std::make_unique<AppWindow>(OnboardingWizardView(viewModel), onboardingWizardSize, DesignTokens::surface))
{
    m_window->setWindowTitle("欢迎使用 Tavelin");
    m_window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setFixedSize(onboardingWizardSize);
    m_window->onClose = [this] { notify(onClose); };
}

// Defaulted here, where AppWindow is a complete type, as the unique_ptr needs to delete it.
OnboardingWindowController::~OnboardingWindowController() = default;

void OnboardingWindowController::show()
{
    m_window->bringToFront();
}

void OnboardingWindowController::close()
{
    m_window->close();
}

QWidget& OnboardingWindowController::window() const
{
    return *m_window;
}

} // namespace tavelin
