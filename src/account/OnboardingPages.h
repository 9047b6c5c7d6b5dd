// The four pages of the first-run wizard, in the interface language of the moment they are built.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class OnboardingViewModel;

View OnboardingWelcomePage();
View OnboardingPermissionsPage(OnboardingViewModel& model);
View OnboardingSignInPage(OnboardingViewModel& model);
/// The page neither starts nor watches a dictation: the engine fills its box like any other text field.
View OnboardingTryItPage(const OnboardingViewModel& model, const Bound<QString>& draft);

} // namespace tavelin
