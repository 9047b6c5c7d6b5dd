// The account page while nobody is signed in: what an account adds, and the form to sign in or sign up.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

View SignedOutPane(ControlPanelViewModel& model);

} // namespace tavelin
