// What fills the onboarding window: one of four pages, above a footer that leads from one to the next.
#pragma once

#include "uikit/View.h"

#include <QSize>

namespace tavelin {

class OnboardingViewModel;

inline constexpr QSize onboardingWizardSize(680, 520);

/// Starts on the welcome page. The permissions are polled while, and only while, their page is shown.
View OnboardingWizardView(OnboardingViewModel& model);

} // namespace tavelin
