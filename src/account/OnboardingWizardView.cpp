#include "account/OnboardingWizardView.h"

#include "account/OnboardingPages.h"
#include "account/OnboardingViewModel.h"
#include "base/Enum.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

#include <utility>

namespace tavelin {
namespace {

using namespace DesignTokens;

enum class Step { welcome, permissions, signIn, tryIt };
constexpr auto rawValues(Step)
{
    return std::array{"welcome", "permissions", "signIn", "tryIt"};
}

/// Where the user is, and the rules for going on. Copies share their state.
struct Wizard {
    OnboardingViewModel& model;
    ViewState<Step> step{Step::welcome};
    ViewState<QString> tryItDraft{};

    bool canGoBack() const { return step() != Step::welcome; }
    bool canAdvance() const { return step() != Step::permissions || model.missingPermissions().empty(); }

    void goBack() const
    {
        if (canGoBack())
            moveBy(-1);
    }

    void advance() const
    {
        if (step() == Step::tryIt)
            model.finish();
        else if (canAdvance())
            moveBy(1);
    }

    void moveBy(int steps) const
    {
        step.set(Step(std::to_underlying(step()) + steps));
        if (step() == Step::permissions)
            model.startPermissionPolling();
        else
            model.stopPermissionPolling();
    }

    QString primaryTitle() const
    {
        if (step() == Step::welcome)
            return L10n::text("开始", "Start");
        if (step() == Step::tryIt)
            return L10n::text("完成", "Finish");
        if (step() == Step::signIn && !model.isSignedIn())
            return L10n::text("稍后再说", "Skip for now");
        return L10n::text("继续", "Continue");
    }
};

View pageOf(const Wizard& wizard)
{
    switch (wizard.step()) {
    case Step::welcome: return OnboardingWelcomePage();
    case Step::permissions: return OnboardingPermissionsPage(wizard.model);
    case Step::signIn: return OnboardingSignInPage(wizard.model);
    case Step::tryIt: return OnboardingTryItPage(wizard.model, wizard.tryItDraft);
    }
    std::unreachable();
}

View stepIndicator(Step current)
{
    const auto progressCapsule = [current](Step step) {
        return Capsule(step <= current ? ink : inkTint(0.18)).frame(step == current ? 18 : 6, 6);
    };
    return Row{6, Each(allCases<Step>(), progressCapsule)};
}

View footer(const Wizard& wizard)
{
    const auto backLink = [wizard] {
        return QuietLink({.text = [] { return L10n::text("返回", "Back"); }, .action = [wizard] { wizard.goBack(); }});
    };
    const Row bar{
        16,
        Keyed(wizard.step, stepIndicator),
        Spacer(),
        If([wizard] { return wizard.canGoBack(); }, backLink),
        InkButton({
            .title = [wizard] { return wizard.primaryTitle(); },
            .isDisabled = [wizard] { return !wizard.canAdvance(); },
            .action = [wizard] { wizard.advance(); },
        }),
    };
    return bar.height(56).padding(40, 0).overlay(Hairline(), Align::top);
}

} // namespace

View OnboardingWizardView(OnboardingViewModel& model)
{
    const Wizard wizard{model};
    const View page = Keyed([wizard] { return std::pair(wizard.step(), L10n::current()); },
                            [wizard](const auto&) { return pageOf(wizard).fill(Align::topLeading); });
    return Column{page, footer(wizard)}
        .frame(onboardingWizardSize.width(), onboardingWizardSize.height())
        .background(canvas);
}

} // namespace tavelin
