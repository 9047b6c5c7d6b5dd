/*
 * Answers the questions that views ask of the state variants: who is signed in, what is missing,
 * and which title to show. Each answer is worked out from the case held at that moment, and
 * nothing is stored.
 */
#include "model/OrvelUIState.h"

#include "model/L10n.h"

namespace tavelin {

bool OrvelAuthState::isSignedIn() const
{
    return is<SignedIn>(*this);
}

bool OrvelAuthState::isPro() const
{
    // The plan exists only inside `SignedIn`; for the other cases the pointer is null and the
    // answer is false.
    const auto* signedIn = std::get_if<SignedIn>(this);
    return signedIn && signedIn->plan == AccountPlan::pro;
}

std::vector<OrvelPermissionKind> OrvelPermissionStatus::missingKinds() const
{
    const auto* missing = std::get_if<Missing>(this);
    return missing ? missing->kinds : std::vector<OrvelPermissionKind>{};
}

bool OrvelPermissionStatus::lacksOnlyTheMicrophone() const
{
    // The whole list is compared, so {microphone} gives true, while {microphone, hotkey} and an
    // empty list give false.
    return missingKinds() == std::vector{OrvelPermissionKind::microphone};
}

QString titleOf(const OrvelModelStatus& status)
{
    return match(
        status, [](const OrvelModelStatus::Loading&) { return L10n::localizedPhrase("云端服务检查中"); },
        [](const OrvelModelStatus::Ready&) { return L10n::localizedPhrase("云端服务就绪"); },
        [](const OrvelModelStatus::Failed&) { return L10n::localizedPhrase("云端服务不可用"); });
}

QString titleOf(const OrvelAuthState& state)
{
    // The address is shown as it is; the general phrase is used only when there is none.
    return match(
        state, [](const OrvelAuthState::SignedOut&) { return L10n::localizedPhrase("未登录"); },
        [](const OrvelAuthState::PendingEmailConfirmation&) { return L10n::localizedPhrase("等待邮箱确认"); },
        [](const OrvelAuthState::SignedIn& user) { return user.email.value_or(L10n::localizedPhrase("已登录")); },
        [](const OrvelAuthState::Failed&) { return L10n::localizedPhrase("登录异常"); });
}

} // namespace tavelin
