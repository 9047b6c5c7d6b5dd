// The window of the first-run wizard, and the owner of its model.
//
//     OnboardingWindowController wizard(services);
//     wizard.viewModel.onFinish = [&] { markCompleted(); wizard.close(); };
//     wizard.show();
#pragma once

#include "account/OnboardingViewModel.h"

#include <memory>

class QWidget;

namespace tavelin {

class AppWindow;

class OnboardingWindowController {
public:
    explicit OnboardingWindowController(const OnboardingServices& services);
    ~OnboardingWindowController();

    OnboardingViewModel viewModel;
    /// The window is about to close, finished or not. Destroy the controller only on a later turn of the event loop.
    Callback<> onClose;

    /// Brings the window to the front, on the step that it has reached.
    void show();
    void close();

    QWidget& window() const;

private:
    std::unique_ptr<AppWindow> m_window;
};

} // namespace tavelin
