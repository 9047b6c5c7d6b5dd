// The state behind a sign-in and sign-up form: checks what was typed, asks the backend, and turns every outcome into
// one message line.
#pragma once

#include "backend/AuthAnswers.h"
#include "base/Callback.h"
#include "base/Observed.h"

#include <QString>

#include <optional>

namespace tavelin {

class AuthService;
class ProfileService;

enum class AuthMode { signIn, signUp };

class AuthFormModel {
public:
    AuthFormModel(AuthService& auth, ProfileService& profile);

    Observed<AuthMode> mode{AuthMode::signIn};
    Observed<QString> email;
    Observed<QString> password;
    /// Stays in the language in which it was set.
    Observed<std::optional<QString>> message;
    Observed<bool> isBusy;
    /// While set, the confirmation screen replaces the form.
    Observed<std::optional<QString>> pendingConfirmationEmail;

    /// After a sign-in through this form and the profile fetch that follows it. A browser sign-in ends elsewhere.
    Callback<> onAuthenticated;

    /// Only the confirmation of a password reset is. An error of the backend may hold any words.
    bool isMessageASuccess() const;

    /// Also clears the message.
    void switchMode(AuthMode newMode);
    /// These two do nothing while a request is running.
    void submit();
    void sendPasswordReset();
    void startAppleSignIn();
    void startGoogleSignIn();
    /// Leaves the confirmation screen, with the waiting address in the address field.
    void backToSignIn();

private:
    std::optional<QString> validationProblem() const;
    void finishSignIn(const SessionResult& result);
    void finishSignUp(const SignUpResult& result);
    void startOAuth(const QString& provider, const QString& displayName);
    void fail(const OrvelServiceError& error);

    AuthService& m_auth;
    ProfileService& m_profile;
    Lifetime m_lifetime;
};

} // namespace tavelin
