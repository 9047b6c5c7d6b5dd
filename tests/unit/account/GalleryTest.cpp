/*
 * Takes pictures of the account page, its parts and the onboarding wizard in both languages. Each
 * test walks one fixture through a series of states and adds a picture after each. States build on
 * those before them, so the order of the steps matters. Some are set straight on the models, which
 * spares the server answers that would otherwise lead there.
 */
#include "support/uikit/Gallery.h"

#include "account/AuthFormView.h"
#include "account/CloudUsageArea.h"
#include "desktop/MicrophoneTexts.h"
#include "support/account/AccountFixture.h"
#include "uikit/Stacks.h"

#include <QPlainTextEdit>

namespace tavelin::test {
namespace {

void withFixtureInBothLanguages(const Callback<AccountFixture&>& run)
{
    inBothLanguages([&] {
        // Read before the fixture exists and applied after, so the gallery's language holds
        // whatever the fixture starts with.
        const L10n::AppLocale locale = L10n::current();
        AccountFixture fixture;
        fixture.useLanguage(locale);
        run(fixture);
    });
}

TEST(Gallery, AccountPage)
{
    withFixtureInBothLanguages([](AccountFixture& fixture) {
        AuthFormModel& form = fixture.model.authFormModel;
        QWidget& page = fixture.showAccountPage({880, 600});
        addToGallery(page, "account-sign-in");
        form.switchMode(AuthMode::signUp);
        // Nothing has been filled in, so the picture shows the form with its complaint.
        form.submit();
        addToGallery(page, "account-sign-up");
        form.pendingConfirmationEmail.set("ada@example.com");
        addToGallery(page, "account-confirmation");

        fixture.usage.record(12'345, 600);
        fixture.model.refreshOnShow();
        fixture.quota.status.set(AccountFixture::sampleQuota());
        // Usage and quota are in place by now, so the plans differ only in what the page makes of
        // them.
        for (const AccountPlan plan : allCases<AccountPlan>()) {
            fixture.signInAs(plan);
            addToGallery(page, "account-" + rawValue(plan));
        }
    });
}

TEST(Gallery, AccountParts)
{
    withFixtureInBothLanguages([](AccountFixture& fixture) {
        fixture.quota.status.set(AccountFixture::sampleQuota());
        const Column parts{
            24,
            AuthFormView({fixture.model.authFormModel, fixture.build, fixture.desktop.workspace, true}),
            CloudUsageArea(fixture.quota, CloudUsageStyle::rows),
        };
        // The temporary window lives until the end of the statement, long enough for its picture.
        addToGallery(*showView(parts.padding(24), {380, -1}), "account-parts");
    });
}

TEST(Gallery, Onboarding)
{
    withFixtureInBothLanguages([](AccountFixture& fixture) {
        using enum SystemPermission;
        fixture.desktop.permissions.missing = {microphone, accessibility, inputMonitoring};
        QWidget& window = fixture.showWizard();
        addToGallery(window, "onboarding-welcome");
        click(window, L10n::text("开始", "Start"));
        addToGallery(window, "onboarding-permissions-missing");
        // Set before the click, so that opening the sound settings fails and the page says so.
        fixture.desktop.workspace.canStartPrograms = false;
        click(window, soundSettingsTitle());
        // The failure is reported some time after the click, so the text has to be waited for. If
        // it never comes, only this language's run ends here.
        ASSERT_TRUE(waitUntil([&] { return visibleTexts(window).contains(noSoundToolText()); }));
        addToGallery(window, "onboarding-permissions-no-sound-tool");
        fixture.desktop.workspace.canStartPrograms = true;
        fixture.desktop.permissions.missing.clear();
        // The page notices granted permissions when it polls, which needs the clock to move.
        fixture.scheduler.advance(1s);
        addToGallery(window, "onboarding-permissions");
        click(window, L10n::text("继续", "Continue"));
        fixture.wizard->viewModel.authFormModel.submit();
        addToGallery(window, "onboarding-sign-in");
        fixture.wizard->viewModel.authFormModel.pendingConfirmationEmail.set("ada@example.com");
        addToGallery(window, "onboarding-confirmation");
        fixture.signIn();
        // The session was saved behind the wizard's back; this makes it look again.
        fixture.wizard->viewModel.refreshAccount();
        addToGallery(window, "onboarding-signed-in");
        click(window, L10n::text("继续", "Continue"));
        addToGallery(window, "onboarding-try-it");

        // Dictated into until it scrolls, with the caret at the end as a paste leaves it.
        auto* const editor = window.findChild<QPlainTextEdit*>();
        ASSERT_TRUE(editor);
        editor->setPlainText(L10n::text("周四下午三点开会，请带上 Kubernetes 迁移的最新数据。",
                                        "Let’s meet on Thursday at three. Please bring the latest Kubernetes numbers. ")
                                 .repeated(6));
        // Moving the caret scrolls the editor to it, and the settle lets that finish before the
        // picture.
        editor->moveCursor(QTextCursor::End);
        settle();
        addToGallery(window, "onboarding-try-it-scrolled");
    });
}

} // namespace
} // namespace tavelin::test
