#include "account/SignedOutPane.h"

#include "account/AccountParts.h"
#include "account/AuthFormTexts.h"
#include "base/Format.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"
#include "uikit/Memoized.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

Prop<QString> byMode(const AuthFormModel& form, const QString& signIn, const QString& signUp)
{
    return [&form, signIn, signUp] { return form.mode() == AuthMode::signIn ? signIn : signUp; };
}

View header(const Prop<QString>& title, const Prop<QString>& subtitle)
{
    return Row{
        13,
        BrandMark(),
        Column{3, Align::leading, Text(title, {22, QFont::Medium}).tracking(-0.4),
               Text(subtitle, caption, textTertiary)},
    };
}

View formHeader(const AuthFormModel& form)
{
    return header(
        byMode(form, L10n::text("登录 Tavelin", "Sign in to Tavelin"),
               L10n::text("注册 Tavelin", "Sign up for Tavelin")),
        byMode(form, L10n::text("登录后解锁同步与云端能力", "Sign in to unlock sync and cloud features"),
               L10n::text("创建账号，解锁同步与云端能力", "Create an account to unlock sync and cloud features")));
}

View benefitRow(const QString& icon, const QString& title, const QString& description)
{
    return Row{12, IconTile(icon), Text(title, bodyEmphasis), Spacer(8), Text(description, footnote, textTertiary)}
        .padding(0, 11);
}

View benefitsCard()
{
    const Column benefits{
        benefitRow("book", L10n::text("同步专有名词词典", "Sync your term dictionary"),
                   L10n::text("跨设备保持识别一致", "Consistent recognition across devices")),
        Hairline(),
        benefitRow("clock.arrow.circlepath", L10n::text("跨设备查看历史", "History across devices"),
                   L10n::text("手机、网页随时回看", "Review on phone or web anytime")),
        Hairline(),
        benefitRow("wand.and.stars", L10n::text("云端整理与翻译", "Cloud cleanup & translation"),
                   L10n::text("更强模型，一句话改写", "Stronger models, rewrite in a line")),
    };
    return benefits.padding(14, 4).background(surfaceWarm, 12);
}

View fields(AuthFormModel& form)
{
    const auto submit = [&form] { form.submit(); };
    const auto busyTitle =
        byMode(form, L10n::text("正在登录…", "Signing in..."), L10n::text("正在注册…", "Signing up..."));
    const Column stack{
        9,
        MinimalTextField({.placeholder = emailPlaceholder, .text = form.email, .leadingSystemImage = "envelope"}),
        MinimalTextField({
            .placeholder = [&form] { return passwordPlaceholder(form.mode()); },
            .text = form.password,
            .isSecure = true,
            .leadingSystemImage = "lock",
        }),
        InkButton({
            .title = [&form, busyTitle] { return form.isBusy() ? busyTitle() : titleOf(form.mode()); },
            .isDisabled = form.isBusy,
            .fullWidth = true,
            .action = submit,
        }),
    };
    return stack.onSubmit(submit);
}

View modeToggle(AuthFormModel& form)
{
    // Lags behind the model as the link's text does, so a click cannot do the opposite of what the link says.
    const Prop<AuthMode> shown = memoized([&form] { return form.mode(); });
    const auto toggle = [&form, shown] {
        if (form.mode() == shown())
            form.switchMode(shown() == AuthMode::signIn ? AuthMode::signUp : AuthMode::signIn);
    };
    const auto prompt =
        byMode(form, L10n::text("还没有账号?", "No account yet?"), L10n::text("已有账号?", "Already have an account?"));
    const auto link = byMode(form, L10n::text("注册", "Register"), L10n::text("去登录", "Sign in"));
    return Row{4, Text(prompt, footnote, textTertiary), QuietLink({.text = link, .accent = true, .action = toggle})};
}

View messageLine(const AuthFormModel& form)
{
    const QString message = form.message().value_or("");
    if (message.isEmpty())
        return {};
    return Text(message, footnote, form.isMessageASuccess() ? success : danger).padding({.top = 10});
}

View hint(const AuthFormModel& form)
{
    const QString signIn =
        L10n::text("用邮箱和密码登录即可。\n匿名云端听写无需登录也能用。",
                   "Just sign in with your email and password.\nAnonymous cloud dictation works without signing in.");
    const QString signUp =
        L10n::text("用邮箱和密码创建账号。\n我们会发一封确认邮件，点链接激活即可。",
                   "Create an account with your email and password.\nWe'll send a confirmation link to verify it.");
    return Text(byMode(form, signIn, signUp), footnote, textTertiary).lineSpacing(3);
}

View helpLink(ControlPanelViewModel& model)
{
    return QuietLink({.text = L10n::text("遇到问题?", "Need help?"), .action = [&model] { model.sendFeedback(); }});
}

View formScreen(ControlPanelViewModel& model)
{
    AuthFormModel& form = model.authFormModel;
    const auto resetLink = [&form] {
        return QuietLink(
            {.text = L10n::text("找回密码", "Reset password"), .action = [&form] { form.sendPasswordReset(); }});
    };
    return Column{
        Align::leading,
        formHeader(form),
        benefitsCard().padding({.top = 24}),
        fields(form).padding({.top = 22}),
        modeToggle(form).padding({.top = 12}),
        Dynamic([&form] { return messageLine(form); }),
        hint(form).padding({.top = 14}),
        AccountFooter(If([&form] { return form.mode() == AuthMode::signIn; }, resetLink), helpLink(model)),
    };
}

View confirmationScreen(ControlPanelViewModel& model, const QString& address)
{
    const QString message = L10n::text("我们向 {} 发送了一封确认邮件。点击邮件里的链接激活账号，然后回到这里登录。",
                                       "We sent a confirmation email to {}. Click the link in it to activate your "
                                       "account, then come back here to sign in.");
    const View backToSignIn = InkButton({
        .title = L10n::text("我已确认，去登录", "I confirmed, sign in"),
        .fullWidth = true,
        .action = [&model] { model.authFormModel.backToSignIn(); },
    });
    return Column{
        Align::leading,
        header(L10n::text("确认你的邮箱", "Confirm your email"),
               L10n::text("激活账号还差最后一步", "One last step to activate your account")),
        NoticeCard(L10n::text("查收邮件", "Check your inbox"), format(message, address), NoticeTone::info)
            .padding({.top = 26}),
        backToSignIn.padding({.top = 18}),
        Spacer(),
        AccountFooter({}, helpLink(model)),
    };
}

} // namespace

View SignedOutPane(ControlPanelViewModel& model)
{
    return Keyed([&model] { return model.authFormModel.pendingConfirmationEmail(); },
                 [&model](const std::optional<QString>& address) {
                     const View screen = address ? confirmationScreen(model, *address) : formScreen(model);
                     return AccountColumn(screen, {36, 40, 20, 40});
                 });
}

} // namespace tavelin
