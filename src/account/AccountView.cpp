/*
 * Chooses the pane of the account page from the sign-in state: signed out, free or pro.
 */
#include "account/AccountView.h"

#include "account/SignedInPanes.h"
#include "account/SignedOutPane.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"

namespace tavelin {

View AccountView(ControlPanelViewModel& model)
{
    // The plan doubles as the sign-in state: get_if gives null for any other state, which becomes
    // an empty optional.
    const auto signedInPlan = [&model] {
        const auto* account = std::get_if<OrvelAuthState::SignedIn>(&model.state().authState);
        return account ? std::optional(account->plan) : std::nullopt;
    };
    const auto pane = [&model](std::optional<AccountPlan> plan) {
        if (!plan)
            return SignedOutPane(model);
        return plan == AccountPlan::pro ? ProPane(model) : FreePane(model);
    };
    // The key is the plan alone, so other changes to the account leave it the same. Both functions
    // hold the model by reference, so it must outlive the view.
    return Keyed(signedInPlan, pane);
}

} // namespace tavelin
