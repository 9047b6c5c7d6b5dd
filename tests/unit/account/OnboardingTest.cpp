/*
 * Checks the onboarding wizard from its permissions page through sign-in to the try-it page. Tests
 * change the fake desktop, click through the wizard and read its window; the scheduler stands in
 * for time, so a changed permission shows only after the clock has moved or a page is entered
 * again. Button and text names depend on the language in use, so tests that run in both set it
 * before making the wizard.
 */
#include "account/AuthFormView.h"
#include "support/account/AccountFixture.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tavelin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

struct OnboardingTest : testing::Test, AccountFixture {
    // Refers to the fake desktop's own set: assigning to it changes what the system reports, but
    // tells the wizard nothing.
    std::set<SystemPermission>& missing = desktop.permissions.missing;

    // Needs English and no missing permission, since Continue is disabled otherwise. The window
    // belongs to the fixture's wizard and goes with it.
    QWidget& showSignInPage()
    {
        QWidget& window = showWizard();
        click(window, "Start");
        click(window, "Continue");
        return window;
    }
};

// The callback is counted to show when polling happens: it runs for a change of the missing
// permissions, not for each poll.
TEST_F(OnboardingTest, ContinueWaitsForThePermissionsWhichArePolledOnlyOnTheirPage)
{
    missing = {SystemPermission::microphone, SystemPermission::inputMonitoring};
    QWidget& window = showWizard();
    int changes = 0;
    wizard->viewModel.onRequiredPermissionsChanged = [&] { ++changes; };
    EXPECT_THAT(buttonNames(window), ElementsAre("Start"));

    click(window, "Start");
    // Polls run during these seconds, but find the same permissions as before.
    scheduler.advance(3s);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(findButton(window, "Continue")->isEnabled());
    EXPECT_EQ(visibleTexts(window).filter("Still need: Microphone, Input Monitoring. ").size(), 1);

    missing.clear();
    scheduler.advance(1s);
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(visibleTexts(window).filter("Still need"), IsEmpty());
    click(window, "Continue");

    // The sign-in page is showing now. A permission lost here goes unnoticed for three seconds,
    // and Back then finds it at once, without the clock moving.
    missing = {SystemPermission::accessibility};
    scheduler.advance(3s);
    EXPECT_EQ(changes, 1);
    click(window, "Back");
    EXPECT_EQ(changes, 2);
}

// With everything missing, the page is at its tallest and gives up part of its top gap rather than
// scroll or run under the footer. With everything granted, the full gap returns.
TEST_F(OnboardingTest, ThePermissionsPageFitsItsWindowAndKeepsItsFullGapsWhereItCan)
{
    // These two repeat the wizard's layout measures and must change with them.
    constexpr int footerHeight = 56;
    constexpr int fullTopInset = 56;
    // Gives the top edge in window coordinates, whatever the widget's parents are.
    const auto topOf = [](QWidget& window, QWidget* widget) {
        return widget ? widget->mapTo(&window, QPoint()).y() : -1;
    };
    const auto scrolls = [](QWidget& window) {
        const QList<QScrollArea*> areas = window.findChildren<QScrollArea*>();
        // A scroll bar's maximum is above 0 only when the content is taller than its area.
        return std::ranges::any_of(areas, [](QScrollArea* area) { return area->verticalScrollBar()->maximum() > 0; });
    };
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        SCOPED_TRACE(qPrintable(rawValue(locale)));
        useLanguage(locale);
        // Set anew for each language, because the round before ended with nothing missing.
        missing = {SystemPermission::microphone, SystemPermission::accessibility, SystemPermission::inputMonitoring};
        QWidget& window = showWizard();
        click(window, L10n::text("开始", "Start"));
        const QString title = L10n::text("给 Tavelin 三项权限。", "Give Tavelin three permissions.");
        QWidget* const hint = findText(window, wizard->viewModel.missingPermissionHint().value_or(""));
        ASSERT_TRUE(hint);
        // The lower edge of the hint may touch the footer but not reach into it.
        EXPECT_LE(topOf(window, hint) + hint->height(), window.height() - footerHeight);
        EXPECT_FALSE(scrolls(window));
        EXPECT_LT(topOf(window, findText(window, title)), fullTopInset);

        missing.clear();
        scheduler.advance(1s);
        EXPECT_EQ(topOf(window, findText(window, title)), fullTopInset);
        EXPECT_FALSE(scrolls(window));
    }
}

// Each case clicks twice, refused first and granted second, and the panes are those of both clicks
// together. A refusal opens the settings for the microphone and input monitoring but not for
// accessibility, and a granted request opens nothing, which is why no pane is listed twice.
TEST_F(OnboardingTest, ARequestIsGrantedOrLeadsToTheSettings)
{
    const std::tuple<SystemPermission, QString, std::vector<SystemSettingsPane>> cases[]{
        {SystemPermission::microphone, "Sound Settings", {SystemSettingsPane::microphone}},
        {SystemPermission::accessibility, "Allow", {}},
        {SystemPermission::inputMonitoring, "Allow", {SystemSettingsPane::inputMonitoring}},
    };
    for (const auto& [permission, button, panes] : cases) {
        missing = {permission};
        QWidget& window = showWizard();
        click(window, "Start");
        // Refusal comes first because it leaves the permission missing, so the button is still
        // there for the second click.
        for (const bool grants : {false, true}) {
            desktop.permissions.grantsRequests = grants;
            click(window, button);
            // Lets the scheduled follow-up of the request run; it decides whether to open the
            // settings.
            scheduler.advance(200ms);
            EXPECT_EQ(findButton(window, "Continue")->isEnabled(), grants);
        }
        // Takes the list and empties it, so the next case starts with no panes.
        EXPECT_EQ(std::exchange(desktop.workspace.openedPanes, {}), panes);
    }
}

// Follows the microphone row through one wizard: no microphone, no tool to open, another
// permission missing too, connected, and unplugged again. The failed tool is remembered by the
// wizard, not by the fixture, so the second language starts with the button back.
TEST_F(OnboardingTest, TheMicrophoneRowSaysWhetherOneIsConnectedAndWhenNoSoundToolOpens)
{
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        SCOPED_TRACE(qPrintable(rawValue(locale)));
        useLanguage(locale);
        missing = {SystemPermission::microphone};
        QWidget& window = showWizard();
        click(window, L10n::text("开始", "Start"));
        const QStringList texts = visibleTexts(window);
        EXPECT_TRUE(texts.contains(L10n::text("未连接麦克风", "No microphone connected")));
        EXPECT_FALSE(findButton(window, L10n::text("授权", "Allow")));
        // Only the opening words of the advice, enough to find it in a longer hint.
        const QString advice = L10n::text("点「授权」没反应", "Tapped Allow");
        EXPECT_EQ(texts.filter(advice).size(), 0) << "no word of a button that is not there";

        const QString soundSettings = L10n::text("声音设置", "Sound Settings");
        const QString noSoundTool = L10n::text("没有可打开的声音设置工具，请直接接上麦克风",
                                               "No sound settings tool can be opened here. Plug in a microphone "
                                               "directly.");
        desktop.workspace.canStartPrograms = false;
        click(window, soundSettings);
        // The failed start is reported after the click has returned, so this waits for the text to
        // change.
        EXPECT_TRUE(waitUntil([&] { return visibleTexts(window).contains(noSoundTool); }));
        EXPECT_FALSE(findButton(window, soundSettings)) << "a button that cannot work";
        // Programs can start again from here, yet this wizard keeps its note, as the end of the
        // round shows.
        desktop.workspace.canStartPrograms = true;

        missing = {SystemPermission::microphone, SystemPermission::accessibility};
        // Accessibility brings an Allow button with it, and so the advice about it.
        scheduler.advance(1s);
        EXPECT_EQ(visibleTexts(window).filter(advice).size(), 1);

        missing.clear();
        scheduler.advance(1s);
        EXPECT_TRUE(visibleTexts(window).contains(L10n::text("已连接", "Connected")));

        // Unplugged again, the tool is still missing; the next wizard tries it again, as the next round shows.
        missing = {SystemPermission::microphone};
        scheduler.advance(1s);
        EXPECT_TRUE(visibleTexts(window).contains(noSoundTool));
        EXPECT_FALSE(findButton(window, soundSettings));
    }
}

// The hint and the rows are made separately, so this holds them together for mixes of permissions
// in both languages.
TEST_F(OnboardingTest, TheFooterSpeaksOnlyOfTheButtonsAndLinksThatTheRowsShow)
{
    using enum SystemPermission;
    struct Case {
        L10n::AppLocale locale;
        std::set<SystemPermission> missing;
        QString hint;
    };
    // A microphone is connected rather than allowed, so alone it brings no advice on Allow.
    // Missing together with others, it makes the hint name the permissions that have the link;
    // without it, the hint speaks of each item, even when there is just one.
    const Case cases[] = {
        {L10n::AppLocale::enUS,
         {microphone},
         "Still need: Microphone. Once you connect one, this page notices by itself."},
        {L10n::AppLocale::zhHans, {microphone}, "还差 麦克风。接上麦克风后，这里会自动更新。"},
        {L10n::AppLocale::enUS,
         {microphone, accessibility},
         "Still need: Microphone, Accessibility. Once a microphone is connected, this page notices by itself. Tapped "
         "Allow with no response? Use “Open it in System Settings” under Accessibility."},
        {L10n::AppLocale::zhHans,
         {microphone, accessibility, inputMonitoring},
         "还差 "
         "麦克风、辅助功能、输入监控。接上麦克风后，这里会自动更新；辅助功能、输入监控若点「授权」没反应，请用其下方"
         "的「在系统设置里手动打开」。"},
        {L10n::AppLocale::enUS,
         {inputMonitoring},
         "Still need: Input Monitoring. Tapped Allow with no response? Use “Open it in System Settings” under each "
         "item."},
        {L10n::AppLocale::zhHans,
         {accessibility, inputMonitoring},
         "还差 辅助功能、输入监控。点「授权」没反应？用每项下方的「在系统设置里手动打开」。"},
    };
    for (const auto& [locale, permissions, hint] : cases) {
        SCOPED_TRACE(hint.toStdString());
        useLanguage(locale);
        missing = permissions;
        QWidget& window = showWizard();
        click(window, L10n::text("开始", "Start"));
        EXPECT_TRUE(visibleTexts(window).contains(hint));
        // The link it names is there.
        const QString link = L10n::text("在系统设置里手动打开", "Open it in System Settings");
        const bool namesTheLink = hint.contains(link);
        // Checked both ways: the hint names the link exactly when some row has it. The filter
        // matches part of a name, as the button's text is longer than the link's.
        EXPECT_EQ(namesTheLink, !buttonNames(window).filter(link).isEmpty());
        // The same for Allow. The Chinese hint puts the word in quotation brackets, which the
        // button does not have.
        EXPECT_EQ(hint.contains(L10n::text("「授权」", "Allow")),
                  !buttonNames(window).filter(L10n::text("授权", "Allow")).isEmpty());
    }
}

TEST_F(OnboardingTest, TheSettingsLinkRegistersInputMonitoringAndLateAnswersFindNoWizard)
{
    missing = {SystemPermission::inputMonitoring};
    QWidget& window = showWizard();
    click(window, "Start");
    click(window, "Nothing happens? Open it in System Settings ›");
    // The link makes a request before it opens the settings pane.
    EXPECT_THAT(desktop.permissions.requested, ElementsAre(SystemPermission::inputMonitoring));

    missing = {SystemPermission::microphone};
    wizard->viewModel.requestPermission(OrvelPermissionKind::microphone);
    // The wizard goes while its microphone request is still pending. The follow-up must then do
    // nothing: a refused request would otherwise open the microphone pane, and only the pane from
    // the link is expected.
    wizard.reset();
    scheduler.advance(3s);
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::inputMonitoring));
}

// One walk through the form, in which each step relies on what the last one left: a reset without
// an email, a sign-up, its confirmation and a sign-in.
TEST_F(OnboardingTest, TheFormLeadsThroughSignUpAndSignIn)
{
    QWidget& window = showSignInPage();
    // Sign In is there twice, first as the tab and then as the main button; a click by name takes
    // the last one, the main button.
    EXPECT_THAT(buttonNames(window),
                ElementsAre("Sign In", "Sign Up", "Sign In", "Forgot password?", "Terms of Service", "Privacy Policy",
                            "Back", "Skip for now"));
    click(window, "Privacy Policy");
    EXPECT_THAT(desktop.workspace.opened, ElementsAre(QUrl("https://www.tavelin.test/privacy")));

    click(window, "Forgot password?");
    // Clicking the tab that is already selected is no change of mode, so the message must stay.
    QTest::mouseClick(focusableWidgets(window).first(), Qt::LeftButton); // The main button has the tab's name too.
    EXPECT_TRUE(findText(window, "Enter your email before resetting password")) << "The current tab keeps it.";
    click(window, "Sign Up");
    EXPECT_FALSE(findText(window, "Enter your email before resetting password"));
    EXPECT_FALSE(findButton(window, "Forgot password?"));

    typeInto(window, "you@example.com", "ada@example.com");
    typeInto(window, "Set a password (at least 6 characters)", "secret");
    // Return submits from the email field as well as from the password field.
    QTest::keyClick(findField(window, "you@example.com"), Qt::Key_Return);
    EXPECT_FALSE(findButton(window, "Processing...")->isEnabled());
    answer("/signup", 200, unconfirmedUser);
    click(window, "I Confirmed, Sign In");

    // Only the password has to be typed again after the confirmation.
    typeInto(window, "Password", "secret");
    QTest::keyClick(findField(window, "Password"), Qt::Key_Return);
    answer("/token", 200, grant);
    // A profile that cannot be fetched does not undo the sign-in.
    answer("/profiles", 500, "");
    EXPECT_THAT(visibleTexts(window), IsSupersetOf({"Signed in ada@example.com", "Continue"}));
    EXPECT_FALSE(findField(window, "Password"));
}

// The form only opens the browser. The session then arrives from outside, so the wizard learns of
// it through the closure that its model hands out for a fetched profile.
TEST_F(OnboardingTest, ABrowserSignInIsStartedByTheFormAndEndsInTheModel)
{
    const auto form = showView(AuthFormView({model.authFormModel, build, desktop.workspace, true}), {400, 400});
    click(*form, "Continue with Google");
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(desktop.workspace.opened.size(), 1U);
    EXPECT_TRUE(desktop.workspace.opened[0].query().contains("provider=google"));

    QWidget& window = showSignInPage();
    signIn();
    // An empty profile is enough: the address shown comes from the session.
    wizard->viewModel.profileFetchedClosure()(AccountProfile{});
    EXPECT_TRUE(findText(window, "Signed in ada@example.com"));
}

// Closing the window is not finishing. The close event alone reports closed, while Finish reports
// finished and its handler then closes the window, which gives closed, finished, closed.
TEST_F(OnboardingTest, TheDraftSurvivesGoingBackAndOnlyFinishFinishes)
{
    QWidget& window = showSignInPage();
    QStringList events;
    wizard->onClose = [&] { events << "closed"; };
    wizard->viewModel.onFinish = [&] {
        events << "finished";
        wizard->close();
    };
    click(window, "Skip for now");
    EXPECT_TRUE(
        findText(window, "Click into the box below, tap Right Ctrl, say a sentence, then tap again to finish."));
    QTest::keyClicks(window.findChild<QPlainTextEdit*>(), "hello");
    // Leaves the page and returns, so the typed text has to outlive the change of page.
    click(window, "Back");
    click(window, "Skip for now");
    window.close();
    // The same wizard comes back on the page it was closed on, with the draft in place.
    wizard->show();
    settle();
    EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), "hello");

    click(window, "Finish");
    EXPECT_THAT(events, ElementsAre("closed", "finished", "closed"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(OnboardingTest, TheTryItPageNamesTheWholeShortcut)
{
    using Setting = ShortcutSetting<HandsFreeShortcutChoice>;
    // A recorded shortcut wins over a preset, as the second case shows by having both. Presets are
    // shown under the key names of a PC keyboard, Alt for Option, and a setting with neither reads
    // Disabled.
    const std::pair<Setting, QString> cases[]{
        {{.preset = HandsFreeShortcutChoice::rightOptionShift}, "Right Alt + Shift"},
        {{.preset = HandsFreeShortcutChoice::fn, .custom = RecordedShortcut{49, 0xC0000, "Space"}},
         "Ctrl + Alt + Space"},
        {{.custom = RecordedShortcut{0, 0x900000, "A"}}, "Right Ctrl + Super + A"},
        {{.custom = RecordedShortcut{96, 0, "F5"}}, "F5"},
        {{}, "Disabled"},
    };
    for (const auto& [setting, label] : cases) {
        // Saved before the wizard is made, so that the page it builds names this shortcut.
        store.saveGlobalShortcutChoices({.handsFree = setting});
        QWidget& window = showSignInPage();
        click(window, "Skip for now");
        const QString instruction =
            "Click into the box below, tap " + label + ", say a sentence, then tap again to finish.";
        // The label is expected twice, within the sentence and as a text of its own.
        EXPECT_THAT(visibleTexts(window), IsSupersetOf({instruction, label}));
    }
}

} // namespace
} // namespace tavelin::test
