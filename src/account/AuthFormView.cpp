/*
 * Builds the sign-in form as a tree of views over one AuthFormModel, which holds the mode, the
 * typed email and password, the busy flag and the message. AuthFormView chooses between the
 * confirmation notice and the form by whether an address is waiting for confirmation. Presses and
 * typing go into the model, and lambdas read it back, so the views keep no state of their own. The
 * model and the workspace are captured by reference and have to outlive the views.
 */
#include "account/AuthFormView.h"

#include "account/AuthFormTexts.h"
#include "base/Format.h"
#include "panel/ExternalWebLink.h"
#include "platform/Workspace.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double itemSpacing = 12;

View browserSignIn(AuthFormModel& model)
{
    const View apple = PillButton({
        .title = L10n::text("继续使用 Apple", "Continue with Apple"),
        .icon = "apple.logo",
        .fullWidth = true,
        .action = [&model] { model.startAppleSignIn(); },
    });
    const View google = PillButton({
        .title = L10n::text("继续使用 Google", "Continue with Google"),
        .icon = "g.circle.fill",
        .kind = PillButtonKind::accent,
        .fullWidth = true,
        .action = [&model] { model.startGoogleSignIn(); },
    });
    return Group({
        apple.disabled(model.isBusy),
        google.disabled(model.isBusy),
        Row{8, Hairline(true), Text(L10n::text("或", "or"), caption, textTertiary), Hairline(true)},
    });
}

View modeTab(AuthFormModel& model, AuthMode mode)
{
    const auto isCurrent = [&model, mode] { return model.mode() == mode; };
    const Text label(
        titleOf(mode), [isCurrent] { return isCurrent() ? button : field; },
        [isCurrent] { return isCurrent() ? textPrimary : textTertiary; });
    // A press on the tab that is already current is dropped, so switchMode runs only for a real
    // change of mode.
    return Button(label, [&model, mode, isCurrent] {
        if (!isCurrent())
            model.switchMode(mode);
    });
}

View forgotPasswordLink(AuthFormModel& model)
{
    const Text label(L10n::text("忘记密码？", "Forgot password?"), caption, accent);
    return Button(label, [&model] { model.sendPasswordReset(); }).disabled(model.isBusy);
}

View termsLine(const BuildValues& build, Workspace& workspace)
{
    const auto words = [](const QString& text) -> View { return Text(text, caption, textTertiary); };
    // Without a page the label stays as plain words, so the sentence still reads whole. The
    // address is copied into the action, because `page` refers to a temporary that is gone by the
    // time of the click.
    const auto link = [&](const QString& label, const std::optional<ExternalWebLink>& page) {
        if (!page)
            return words(label);
        return Button(Text(label, caption, accent), [&workspace, address = page->url] { workspace.open(address); });
    };
    return Flow(2, 2,
                {
                    words(L10n::text("继续即表示你同意", "By continuing, you agree to the")),
                    link(L10n::text("服务条款", "Terms of Service"), ExternalWebLink::terms(build)),
                    words(L10n::text("和", "and")),
                    link(L10n::text("隐私政策", "Privacy Policy"), ExternalWebLink::privacy(build)),
                });
}

View form(const AuthFormFields& fields)
{
    // The lambdas below capture the model through this reference and so refer to the model itself.
    // Capturing `fields` by reference would leave them with a parameter that ends with this call.
    AuthFormModel& model = fields.model;
    // Shared by the fields' onSubmit and the button, so both ways of sending the form do the same.
    const auto submit = [&model] { model.submit(); };
    // Being busy goes before the mode: during a request the button reads "Processing..." in both
    // modes.
    const auto submitTitle = [&model] {
        return model.isBusy() ? L10n::text("处理中…", "Processing...") : titleOf(model.mode());
    };
    const Column credentials{
        8,
        OrvelTextField(emailPlaceholder, model.email),
        OrvelSecureField([&model] { return passwordPlaceholder(model.mode()); }, model.password),
    };
    return Column{
        itemSpacing,
        Align::leading,
        fields.showsOAuth ? browserSignIn(model) : View(),
        Row{16, modeTab(model, AuthMode::signIn), modeTab(model, AuthMode::signUp), Spacer()},
        credentials.onSubmit(submit),
        Dynamic([&model] { return model.message() ? Text(*model.message(), caption, danger) : View(); }),
        PillButton({.title = submitTitle, .fullWidth = true, .action = submit}).disabled(model.isBusy),
        If([&model] { return model.mode() == AuthMode::signIn; }, [&model] { return forgotPasswordLink(model); }),
        termsLine(fields.build, fields.workspace),
    };
}

View confirmation(AuthFormModel& model, const QString& address)
{
    const QString message =
        L10n::text("我们向 {} 发送了一封确认邮件。请点击邮件里的链接完成验证，然后回到这里登录。",
                   "We sent a confirmation email to {}. Click the link in that email, then come back here to sign in.");
    return Column{
        itemSpacing,
        Align::leading,
        NoticeCard(L10n::text("确认你的邮箱", "Confirm Your Email"), format(message, address), NoticeTone::info),
        PillButton({
            .title = L10n::text("我已确认，去登录", "I Confirmed, Sign In"),
            .fullWidth = true,
            .action = [&model] { model.backToSignIn(); },
        }),
    };
}

} // namespace

View AuthFormView(const AuthFormFields& fields)
{
    // `fields` is captured by copy, since the lambdas run after the caller's struct may be gone.
    // The copy still refers to the same model, build values and workspace.
    return Keyed([fields] { return fields.model.pendingConfirmationEmail(); },
                 [fields](const std::optional<QString>& address) {
                     return address ? confirmation(fields.model, *address) : form(fields);
                 });
}

} // namespace tavelin
