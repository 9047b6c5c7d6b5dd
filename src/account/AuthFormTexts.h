// The texts that the two sign-in forms, of the account page and of the wizard, have in common.
#pragma once

#include "model/L10n.h"
#include "panel/AuthFormModel.h"

namespace tavelin {

inline constexpr auto emailPlaceholder = "you@example.com";

inline QString titleOf(AuthMode mode)
{
    return mode == AuthMode::signIn ? L10n::text("登录", "Sign In") : L10n::text("注册", "Sign Up");
}

inline QString passwordPlaceholder(AuthMode mode)
{
    return mode == AuthMode::signIn ? L10n::text("密码", "Password")
                                    : L10n::text("设置密码（至少 6 位）", "Set a password (at least 6 characters)");
}

} // namespace tavelin
