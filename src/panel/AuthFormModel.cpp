/*
 * Runs sign-in, sign-up and password reset for one form. A submit checks the fields, raises isBusy
 * and hands the request to the auth service, whose answer comes back to finishSignIn or
 * finishSignUp. Success leads to a profile fetch and then to onAuthenticated, unless the new
 * account still waits for its address to be confirmed. A failure of either request ends in fail,
 * which lowers isBusy and shows the error.
 */
#include "panel/AuthFormModel.h"

#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "base/Format.h"
#include "base/Text.h"
#include "model/L10n.h"

namespace tavelin {
namespace {

constexpr qsizetype shortestNewPassword = 6;
constexpr auto resetSentInChinese = "重置密码邮件已发送，请到邮箱查看";
constexpr auto resetSentInEnglish = "Password reset email sent. Check your inbox.";

} // namespace

AuthFormModel::AuthFormModel(AuthService& auth, ProfileService& profile)
    : m_auth(auth)
    , m_profile(profile)
{
}

bool AuthFormModel::isMessageASuccess() const
{
    // Compares with both wordings, because the interface language may have changed since the
    // message was set.
    return message() == resetSentInChinese || message() == resetSentInEnglish;
}

void AuthFormModel::switchMode(AuthMode newMode)
{
    mode.set(newMode);
    message.set(std::nullopt);
}

void AuthFormModel::submit()
{
    if (isBusy())
        return;
    // When the fields pass, this also clears the message of an earlier attempt.
    message.set(validationProblem());
    if (message())
        return;

    isBusy.set(true);
    if (mode() == AuthMode::signUp) {
        // Only the address is trimmed. The password goes out as typed, since spaces may belong to
        // it.
        m_auth.signUp(email().trimmed(), password(),
                      m_lifetime.guard([this](const SignUpResult& result) { finishSignUp(result); }));
    } else {
        m_auth.signIn(email().trimmed(), password(),
                      m_lifetime.guard([this](const SessionResult& result) { finishSignIn(result); }));
    }
}

std::optional<QString> AuthFormModel::validationProblem() const
{
    if (!email().contains('@'))
        return L10n::text("请输入有效的邮箱", "Enter a valid email address");
    if (mode() == AuthMode::signIn && password().isEmpty())
        return L10n::text("请输入密码", "Enter your password");
    // The length rule is for new passwords: five characters are refused at sign-up, while at
    // sign-in whatever is not empty goes to the backend.
    if (mode() == AuthMode::signUp && text::length(password()) < shortestNewPassword)
        return L10n::text("密码至少 6 位", "Password must be at least 6 characters");
    return std::nullopt;
}

void AuthFormModel::finishSignIn(const SessionResult& result)
{
    if (!result) {
        fail(result.error());
        return;
    }
    // The session is stored already, so the user is signed in whatever becomes of the profile.
    m_profile.fetchProfile(m_lifetime.guard([this](const ProfileResult&) {
        // Stays raised until the profile fetch has answered, so that a second submit in between
        // does nothing.
        isBusy.set(false);
        password.set({});
        notify(onAuthenticated);
    }));
}

void AuthFormModel::finishSignUp(const SignUpResult& result)
{
    if (!result) {
        fail(result.error());
        return;
    }
    isBusy.set(false);
    password.set({});
    // Only this alternative brings up the confirmation screen. With the other one, onAuthenticated
    // follows the profile fetch whether or not that succeeded.
    if (const auto* waiting = std::get_if<SignUpNeedsConfirmation>(&*result))
        pendingConfirmationEmail.set(waiting->email);
    else
        m_profile.fetchProfile(m_lifetime.guard([this](const ProfileResult&) { notify(onAuthenticated); }));
}

void AuthFormModel::sendPasswordReset()
{
    if (isBusy())
        return;
    if (!email().contains('@')) {
        message.set(L10n::text("请先输入邮箱再点找回密码", "Enter your email before resetting password"));
        return;
    }
    isBusy.set(true);
    m_auth.resetPassword(email().trimmed(), m_lifetime.guard([this](const AuthResult& result) {
        isBusy.set(false);
        message.set(result ? L10n::text(resetSentInChinese, resetSentInEnglish) : result.error().errorDescription());
    }));
}

void AuthFormModel::startAppleSignIn()
{
    startOAuth("apple", "Apple");
}

void AuthFormModel::startGoogleSignIn()
{
    startOAuth("google", "Google");
}

void AuthFormModel::startOAuth(const QString& provider, const QString& displayName)
{
    // Success here means only that the browser sign-in has begun, not that the user is signed in.
    if (const AuthResult started = m_auth.startOAuth(provider); !started) {
        message.set(started.error().errorDescription());
        return;
    }
    message.set(format(L10n::text("已打开浏览器，完成 {} 登录后会自动回到 Tavelin",
                                  "Browser opened. After {} sign-in, you will return to Tavelin automatically."),
                       displayName));
}

void AuthFormModel::backToSignIn()
{
    // Must come before the waiting address is cleared. If none is waiting, the typed address
    // stays.
    email.set(pendingConfirmationEmail().value_or(email()));
    pendingConfirmationEmail.set(std::nullopt);
    password.set({});
    switchMode(AuthMode::signIn);
}

void AuthFormModel::fail(const OrvelServiceError& error)
{
    isBusy.set(false);
    message.set(error.errorDescription());
}

} // namespace tavelin
