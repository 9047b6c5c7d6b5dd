// The compact sign-in and sign-up form, without a heading. While a new account waits for its confirmation mail, a
// notice stands in its place.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class AuthFormModel;
class Workspace;
struct BuildValues;

struct AuthFormFields {
    AuthFormModel& model;
    /// These two are for the links to the terms and the privacy policy, which open in the browser.
    const BuildValues& build;
    Workspace& workspace;
    /// The buttons for signing in through the browser.
    bool showsOAuth = false;
};
View AuthFormView(const AuthFormFields& fields);

} // namespace tavelin
