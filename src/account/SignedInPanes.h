// The account page of a signed-in user: who that is, the cloud quota, a few quick actions and the way to sign out.
#pragma once

#include "model/OrvelUIState.h"
#include "uikit/View.h"

namespace tavelin {

class ControlPanelViewModel;

/// Each refreshes the quota whenever it comes on screen.
View FreePane(ControlPanelViewModel& model);
View ProPane(ControlPanelViewModel& model);

/// The address, or "Signed in" for an account without one; empty unless signed in.
QString accountDisplayName(const OrvelAuthState& state);
/// The first letter or digit of the address in upper case, else the initial of the product.
QString accountAvatarLetter(const OrvelAuthState& state);

} // namespace tavelin
