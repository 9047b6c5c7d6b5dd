#include "account/SignedInPanes.h"

#include "account/AccountParts.h"
#include "account/CloudUsageArea.h"
#include "account/StatBand.h"
#include "backend/AuthService.h"
#include "backend/QuotaService.h"
#include "base/Regex.h"
#include "model/L10n.h"
#include "model/TextHelpers.h"
#include "panel/ControlPanelViewModel.h"
#include "support/WebLinks.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View accountHeader(const ControlPanelViewModel& model, AccountPlan plan, const QString& subtitle)
{
    const bool isPro = plan == AccountPlan::pro;
    const auto letter = [&model] { return accountAvatarLetter(model.state().authState); };
    const auto name = [&model] { return accountDisplayName(model.state().authState); };
    return Row{
        14,
        AccountAvatar(letter, isPro ? 48 : 50, isPro),
        Column{
            4,
            Align::leading,
            Row{9, Text(name, {17, QFont::Medium}).lineLimit(1), AccountPill(isPro ? "Pro" : "Free", isPro)},
            Text(subtitle, caption, textTertiary),
        },
    };
}

View usageSection(const ControlPanelViewModel& model, const QString& title)
{
    return Column{12, Align::leading, Eyebrow(title),
                  CloudUsageArea(model.services.quotaService, CloudUsageStyle::cards)};
}

View quickActions(ControlPanelViewModel& model, const QuickStripItem& planAction)
{
    return QuickStrip({
        planAction,
        {"person.badge.plus", L10n::text("邀请好友", "Invite"), [&model] { model.copyInvitationText(); }},
        {"arrow.triangle.2.circlepath", L10n::text("同步设置", "Sync"),
         [&model] { model.selectPage(PanelPage::settings); }},
    });
}

View signOutFooter(ControlPanelViewModel& model)
{
    const auto signedInAs = [&model] {
        return L10n::text("登录于 ", "Signed in as ") + accountDisplayName(model.state().authState);
    };
    const auto signOut = [&model] {
        model.services.auth.signOut([&model](const AuthResult& result) {
            if (!result)
                model.statusMessage.set(joinDistinctDetail("已退出登录", result.error().errorDescription()));
        });
        model.refreshAuthState();
        model.statusMessage.set("已退出登录");
    };
    return AccountFooter(
        Text(signedInAs, footnote, textTertiary).lineLimit(1),
        QuietLink({.text = L10n::text("退出登录", "Sign out"), .destructive = true, .action = signOut}).fixedSize());
}

View pane(ControlPanelViewModel& model, const Views& sections)
{
    const Column content{Align::leading, Group(sections), Spacer(), signOutFooter(model)};
    return AccountColumn(content, {32, 36, 20, 36}).onAppear([&model] { model.services.quotaService.refresh(); });
}

} // namespace

View FreePane(ControlPanelViewModel& model)
{
    const auto openPricing = [&model] { model.links.openPricingPage(); };
    const Views sections{
        accountHeader(model, AccountPlan::free,
                      L10n::text("免费版 · 本地听写不限量", "Free · unlimited local dictation")),
        usageSection(model, L10n::text("本月云端用量", "Cloud usage this month")).padding({.top = 24}),
        UpgradeProCard(openPricing).padding({.top = 16}),
        quickActions(model, {"sparkles", L10n::text("了解 Pro", "Plans"), openPricing}).padding({.top = 18}),
    };
    return pane(model, sections);
}

View ProPane(ControlPanelViewModel& model)
{
    const auto openBilling = [&model] { openAccountWebPage(model.services.workspace, model.services.build); };
    const Views sections{
        accountHeader(model, AccountPlan::pro, L10n::text("Pro 云端会员 · 已解锁", "Pro cloud member · unlocked")),
        StatBand(model).padding({.top = 22}),
        usageSection(model, L10n::text("本月云端额度", "Cloud quota this month")).padding({.top = 22}),
        quickActions(model, {"doc.text", L10n::text("账单与订阅", "Billing"), openBilling}).padding({.top = 16}),
    };
    return pane(model, sections);
}

QString accountDisplayName(const OrvelAuthState& state)
{
    const auto* account = std::get_if<OrvelAuthState::SignedIn>(&state);
    return account ? account->email.value_or(L10n::text("已登录", "Signed in")) : QString();
}

QString accountAvatarLetter(const OrvelAuthState& state)
{
    static const Regex letterOrNumber(R"((?=[\p{L}\p{N}])\X)");
    const auto* account = std::get_if<OrvelAuthState::SignedIn>(&state);
    const auto found = account && account->email ? letterOrNumber.firstMatch(*account->email) : std::nullopt;
    return found ? found->groups.first().toUpper() : "T";
}

} // namespace tavelin
