/*
 * Prepares messages to the support team and keeps the choice about the mobile app prompt. A
 * request takes the email and plan from the stored sign-in state, becomes a text, and goes through
 * submit, which copies it and opens the feedback page. Nothing is sent from here: the user pastes
 * the text. The status message tells the user what was done.
 */
#include "app/SupportActions.h"

#include "app/AppWindows.h"
#include "model/OrvelLocalStore.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/Clipboard.h"
#include "support/Diagnostics.h"
#include "support/RequestTexts.h"

#include <QDateTime>

#include <optional>

namespace tavelin {
namespace {

// The status message in remindMobileAppLater spells out the same number, so the two must change
// together.
constexpr int daysUntilReminder = 7;

struct Requester {
    std::optional<QString> email;
    std::optional<AccountPlan> plan; ///< Known only while signed in.
};

Requester requesterOf(const OrvelLocalStore& store)
{
    // Held in a local variable, because the pointers taken from it below must stay valid until the
    // result is built. An account awaiting confirmation gives an email without a plan; any other
    // state gives neither.
    const OrvelAuthState state = store.authState();
    if (const auto* account = std::get_if<OrvelAuthState::SignedIn>(&state))
        return {account->email, account->plan};
    if (const auto* pending = std::get_if<OrvelAuthState::PendingEmailConfirmation>(&state))
        return {pending->email};
    return {};
}

} // namespace

SupportActions::SupportActions(ControlPanelViewModel& model, AppWindows& windows)
    : m_model(model)
    , m_windows(windows)
{
}

void SupportActions::openFeedback() const
{
    m_model.links.openFeedbackPage();
}

void SupportActions::contactSupport()
{
    const auto [email, plan] = requesterOf(m_model.services.store);
    submit(supportRequestText(email, plan, "菜单栏", m_model.services.scheduler.now()),
           "支持请求模板已复制，请在打开的反馈页提交");
}

void SupportActions::requestTeamMembers()
{
    const auto [email, plan] = requesterOf(m_model.services.store);
    // A missing plan stands for not being signed in, so a user whose email is still unconfirmed is
    // sent to the account page too.
    if (!plan) {
        m_windows.showControlPanel(PanelPage::account);
        m_model.statusMessage.set("请先登录后再申请添加团队成员");
        return;
    }
    submit(teamRequestText(email, *plan, m_model.services.scheduler.now()),
           "团队成员申请模板已复制，请在打开的反馈页提交");
}

void SupportActions::requestMobileAppInterest()
{
    const auto [email, plan] = requesterOf(m_model.services.store);
    submit(mobileAppInterestText(email, plan, m_model.services.scheduler.now()),
           "移动端需求模板已复制，请在打开的反馈页提交");
}

void SupportActions::remindMobileAppLater()
{
    // Counted in local calendar days, so a choice made at 09:30 falls due at 09:30 a week later,
    // even across a clock change.
    const QDateTime reminder = m_model.services.scheduler.now().localDateTime().addDays(daysUntilReminder);
    m_model.settings.updatePreferences([&](UserPreferences& stored) {
        // The flag and the date are set as a pair: postponing clears the flag and sets a date, and
        // dismissing does the reverse.
        stored.mobileAppPromptDismissed = false;
        stored.mobileAppPromptRemindAfter = Date::fromDateTime(reminder);
    });
    m_model.statusMessage.set("移动端提示已设为 7 天后提醒");
}

void SupportActions::dismissMobileAppPrompt()
{
    m_model.settings.updatePreferences([](UserPreferences& stored) {
        stored.mobileAppPromptDismissed = true;
        stored.mobileAppPromptRemindAfter.reset();
    });
    m_model.statusMessage.set("移动端提示已隐藏");
}

void SupportActions::copyDiagnosticsReport()
{
    const PanelServices& services = m_model.services;
    // Only copied; unlike submit, this opens no page.
    services.clipboard.setText(currentDiagnosticsSnapshot(
        services.store, services.usage, m_model.microphone.availableMicrophones(),
        {services.build, services.scheduler, services.permissions, services.selection, services.store.archive()}));
    m_model.statusMessage.set("诊断报告已复制，可直接粘贴到反馈里");
}

void SupportActions::submit(const QString& request, const QString& status)
{
    // Copied before the page opens, so the text is ready to paste. It replaces what the clipboard
    // held.
    m_model.services.clipboard.setText(request);
    m_model.statusMessage.set(status);
    openFeedback();
}

} // namespace tavelin
