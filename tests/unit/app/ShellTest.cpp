// The shell's units on the real view model and engine, with a made-up desktop and network.
#include "account/OnboardingViewModel.h"
#include "app/AccountSession.h"
#include "app/AppWindows.h"
#include "app/GlobalShortcuts.h"
#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "app/StatusItem.h"
#include "app/VersionText.h"
#include "base/Files.h"
#include "base/Format.h"
#include "platform/CrashReporting.h"
#include "settings/AboutPane.h"
#include "support/pages/FullData.h"
#include "support/panel/PanelFixture.h"
#include "support/uikit/Gallery.h"
#include "support/uikit/Views.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace tavelin::test {
namespace {

using Occasion = GlobalShortcuts::Occasion;
using testing::ElementsAre;

// Every sign-in answered with this yields the same user and tokens, which lets a test repeat a
// sign-in that changes nothing.
constexpr auto grantedSession = R"({"access_token":"fresh","refresh_token":"next","token_type":"bearer",
    "expires_in":3600,"user":{"id":"user-1","email":"ada@tavelin.test"}})";

// Members are built in the order of their declaration: account and actions take a reference to
// windows, so it has to stand before them. The model, desktop, scheduler and store come from the
// fixture below, which is complete by then.
struct Shell : testing::Test, PanelFixture {
    AppWindows windows{model};
    AccountSession account{model, windows};
    GlobalShortcuts shortcuts{model, desktop.keyboard};
    MenuActions actions{model, windows, {}};
    QWidgetList built;

    Shell()
    {
        useLanguage(L10n::AppLocale::enUS);
        // Records windows as they are built, not as they are shown. The size of the list therefore
        // tells a reused window from a new one.
        windows.onWindowBuilt = [this](QWidget& window) { built += &window; };
    }

    /// The control panel, or the window built last.
    QWidget& panel() const { return *built.back(); }

    // Separators have an empty text and stay in the list as "", so a position here is also the
    // index in menu.actions().
    static QStringList titles(const QMenu& menu)
    {
        QStringList found;
        for (const QAction* item : menu.actions())
            found += item->text();
        return found;
    }

    // Relies on openQuickDictionaryAdd returning while its dialog is still open, as the dialog is
    // then found as the active modal widget. The text goes in as one piece and not key by key.
    // Either button has to close the dialog, also when the term is refused.
    void quickAdd(const QString& typed, const QString& button)
    {
        actions.dictionary.openQuickDictionaryAdd();
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        findField(*dialog, "For example, Acme Labs")->insert(typed);
        click(*dialog, button);
        EXPECT_FALSE(dialog->isVisible());
    }

    void addSelection(const QString& selected)
    {
        desktop.select(selected);
        actions.dictionary.addSelectionToDictionary();
        // Moves the made-up clock on, so that the attempt to read an empty selection is over too
        // when this returns.
        scheduler.advance(FakeDesktop::failureTime);
    }
};

TEST_F(Shell, TheShortcutsListenOnlyWhileTheirPermissionsAreGranted)
{
    int started = 0;
    shortcuts.onStarted = [&] { ++started; };
    // Both are missing, but only input monitoring is asked for. The microphone alone doesn't keep
    // the shortcuts from listening, as the next step shows.
    desktop.permissions.missing = {SystemPermission::inputMonitoring, SystemPermission::microphone};
    shortcuts.registerGlobalShortcuts(Occasion::launch);
    settle();
    EXPECT_FALSE(desktop.keyboard.isListening());
    ASSERT_EQ(notificationCenter.delivered.size(), 1U);
    EXPECT_EQ(notificationCenter.delivered[0].identifier, "orvel.permissions.required.inputMonitoring");

    desktop.permissions.missing = {SystemPermission::microphone};
    shortcuts.registerGlobalShortcuts(Occasion::recheck);
    EXPECT_TRUE(desktop.keyboard.isListening());
    EXPECT_EQ(model.statusMessage(), "全局快捷键已启用");
    // A recheck while already listening must not start again, so the count stays at 1.
    shortcuts.registerGlobalShortcuts(Occasion::recheck);
    EXPECT_EQ(started, 1);

    // Changed shortcuts have to reach a keyboard that is already listening, without another
    // registration.
    const std::vector<KeyChord> reservedAtFirst = desktop.keyboard.reserved;
    shortcuts.globalShortcutsChanged({.pasteLast = {}});
    EXPECT_NE(desktop.keyboard.reserved, reservedAtFirst);

    // A permission withdrawn later stops the listening. This recheck adds no notification to the
    // one from the launch.
    desktop.permissions.missing = {SystemPermission::accessibility};
    shortcuts.registerGlobalShortcuts(Occasion::recheck);
    settle();
    EXPECT_FALSE(desktop.keyboard.isListening());
    EXPECT_EQ(notificationCenter.delivered.size(), 1U);
}

TEST_F(Shell, TheTrayFollowsTheLanguageTheUpdateTheRecordingAndTheMicrophone)
{
    StatusItem status(model, actions);
    status.show();
    QMenu& menu = *status.icon().contextMenu();
    EXPECT_THAT(titles(menu),
                ElementsAre("Send Feedback", "Open Tavelin Home", "", "Settings...", "Choose Microphone", "",
                            "Add Term to Dictionary", "", versionItemText(build), "Check for Updates", "",
                            "Quit Tavelin"));

    // Both menus are held by reference for the whole test, so refreshing or rebuilding has to
    // refill the same QMenu objects and not replace them.
    const QMenu& microphones = *menu.actions()[4]->menu();
    microphones.actions()[1]->trigger();
    settle();
    model.updates.checkForUpdates();
    // Stands in for the user opening the menu, the moment by which its check marks and enabled
    // items have to be up to date. Item 9 is "Check for Updates", disabled while the check just
    // begun is running.
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(microphones.actions()[0]->isChecked());
    EXPECT_TRUE(microphones.actions()[1]->isChecked());
    EXPECT_FALSE(menu.actions()[9]->isEnabled());

    actions.perform(DockAction::startDictation);
    settle();
    EXPECT_EQ(status.icon().toolTip(), "Tavelin · Recording. Tap Right Ctrl again or click Done.");
    // Ends the recording first, as its tooltip would otherwise hide the idle one expected below.
    controller->cancelDictation();
    useLanguage(L10n::AppLocale::zhHans);
    status.buildStatusMenu();
    EXPECT_EQ(titles(menu).first(), "反馈意见");
    EXPECT_TRUE(status.icon().toolTip().endsWith("在任意输入框说话")) << status.icon().toolTip();

    // The sound server's news of the unplugged microphone is enough.
    desktop.permissions.missing = {SystemPermission::microphone};
    sound.devices.set({});
    settle();
    EXPECT_EQ(status.icon().toolTip(), "Tavelin · 未连接麦克风，接上后即可听写");
    // The missing microphone permission alone left the tooltip at the unplugged device. Missing
    // accessibility outranks that and asks for permissions instead. Unlike the device list, this
    // change is followed by refreshing the model and the tray by hand.
    desktop.permissions.missing.insert(SystemPermission::accessibility);
    model.refreshState();
    status.refreshStatusItem();
    EXPECT_EQ(status.icon().toolTip(), "Tavelin · 需要补全权限后开始听写");
}

TEST_F(Shell, TheTraysSoundSettingsSayWhenNoToolOpens)
{
    StatusItem status(model, actions);
    status.show();
    const QMenu& microphones = *status.icon().contextMenu()->actions()[4]->menu();
    // The entry sits behind the devices, so it is taken from the end, whatever their number.
    QAction* const soundSettings = microphones.actions().back();
    ASSERT_EQ(soundSettings->text(), "Open Sound Settings");

    soundSettings->trigger();
    settle();
    EXPECT_THAT(desktop.workspace.openedPanes, ElementsAre(SystemSettingsPane::sound));
    EXPECT_FALSE(controller->hud().window().isVisible());

    // The first attempt opened the sound pane and showed nothing more. Now no program starts, and
    // the user has to be told in the HUD, which may take a few turns of the event loop to appear.
    desktop.workspace.canStartPrograms = false;
    soundSettings->trigger();
    EXPECT_TRUE(waitUntil([&] {
        return visibleTexts(controller->hud().window())
            .contains("No sound settings tool can be opened here. Plug in a microphone directly.");
    }));
}

TEST(VersionText, NamesTheBuildOnlyWhenItAddsSomething)
{
    // The number is left out when it is empty or repeats the version: "87" gives "1.4.2 (87)",
    // while "1.4.2" gives just "1.4.2". The dev channel adds its suffix to the version, before the
    // number.
    for (const auto& [channel, number, expected] : {std::tuple{"release", "87", "版本 1.4.2 (87)"},
                                                    {"dev", "87", "版本 1.4.2-dev (87)"},
                                                    {"release", "1.4.2", "版本 1.4.2"},
                                                    {"release", "", "版本 1.4.2"}}) {
        EXPECT_EQ(versionItemText({.information = {{"CFBundleIdentifier", releaseBundleIdentifier},
                                                   {"CFBundleShortVersionString", "1.4.2"},
                                                   {"CFBundleVersion", number},
                                                   {"TavelinBuildChannel", channel}}}),
                  expected);
    }
}

TEST(VersionText, ABundleIsNamedByItsInformationFileAlone)
{
    // There is no fixture here to set the language, so the former one is kept and put back at the
    // end. English changes the about text only: the menu text stays Chinese in all cases below.
    const L10n::AppLocale before = L10n::current();
    L10n::setCurrentLocale(L10n::AppLocale::enUS);
    const QTemporaryDir folder;
    const QString bundle = folder.filePath("Tavelin.app");
    // The text of the information file, followed by what releaseName, aboutVersionText and
    // versionItemText make of it.
    struct Case {
        const char* information;
        const char* release;
        const char* about;
        const char* menu;
    };
    // Values count only as strings: the number 87 is ignored and gives "+0" and "build -", whereas
    // "87" gives "+87". A channel of 1 is likewise ignored, while "nightly" leads to "-dev". A
    // missing version becomes 0.0.0, and a file that can't be parsed acts like an empty one.
    for (const auto& [information, release, about, menu] : {
             Case{R"({"CFBundleShortVersionString":"2.0"})", "Tavelin@2.0+0", "Version 2.0 (build -)", "版本 2.0"},
             Case{R"({"CFBundleIdentifier":"com.orvel.tavelin","CFBundleShortVersionString":"1.4.2",
                      "CFBundleVersion":87,"TavelinBuildChannel":1})",
                  "Tavelin@1.4.2+0", "Version 1.4.2 (build -)", "版本 1.4.2"},
             Case{R"({"CFBundleVersion":"87","TavelinBuildChannel":"nightly"})", "Tavelin@0.0.0+87",
                  "Version 0.0.0-dev (build 87)", "版本 0.0.0-dev (87)"},
             Case{"not json", "Tavelin@0.0.0+0", "Version 0.0.0 (build -)", "版本 0.0.0"},
         }) {
        ASSERT_TRUE(writePrivateFile(bundle + "/Contents/Info.json", information));
        // Load gets the path of the program and finds Info.json one folder above its bin. The file
        // is rewritten under the same path in each pass, so its content must not be remembered
        // between calls.
        const BuildValues build = BuildValues::load(bundle + "/Contents/bin/tavelin");
        EXPECT_EQ(releaseName(build), release) << information;
        EXPECT_EQ(aboutVersionText(build), about) << information;
        EXPECT_EQ(versionItemText(build), menu) << information;
    }

    // A copy run from its build folder has no information file, and calls itself a development build.
    const BuildValues unpacked = BuildValues::load(folder.filePath("bin/tavelin"));
    // Build 1 tells this copy from a bundle with an unreadable file, which got +0 above.
    EXPECT_TRUE(releaseName(unpacked).endsWith("+1"));
    EXPECT_TRUE(aboutVersionText(unpacked).endsWith("-dev (build 1)"));
    L10n::setCurrentLocale(before);
}

TEST_F(Shell, TheWindowShortcutsSurviveARebuildOfTheMainMenu)
{
    MainMenu mainMenu(actions, desktop.workspace);
    actions.showHistory();
    QWidget* window = built.at(0);
    // Attached before the menu is built again, because the window has to keep working shortcuts
    // without being attached a second time.
    mainMenu.attachTo(*window);
    mainMenu.buildMainMenu();
    // Qt runs a window's shortcuts only while that window is active, so keys pressed earlier would
    // be lost.
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));

    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window, key, modifiers);
        settle();
    };
    press(Qt::Key_Question);
    EXPECT_EQ(model.selectedPage(), PanelPage::settings);
    EXPECT_EQ(model.selectedSettingsPane(), SettingsPane::help);
    press(Qt::Key_0);
    EXPECT_EQ(model.selectedPage(), PanelPage::home);
    press(Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(desktop.workspace.areOthersHidden);
}

TEST_F(Shell, OnlyFinishingCompletesTheWizardButTheControlPanelAlwaysFollows)
{
    windows.showOnboarding();
    // With the wizard already open this must bring back the same window, so only one has been
    // built.
    actions.reopenOnboarding();
    ASSERT_EQ(built.size(), 1);
    // Closing gives up the wizard without completing it, and the control panel opens all the same
    // as the second window.
    built[0]->close();
    settle();
    EXPECT_FALSE(windows.onboardingModel());
    EXPECT_FALSE(windows.isOnboardingCompleted());
    ASSERT_EQ(built.size(), 2);
    EXPECT_TRUE(built[1]->isVisible());

    actions.reopenOnboarding();
    // The model of the closed wizard is gone, so it is fetched again after reopening. Finishing is
    // what sets the completed mark.
    windows.onboardingModel()->finish();
    settle();
    EXPECT_FALSE(windows.onboardingModel());
    EXPECT_TRUE(windows.isOnboardingCompleted());
}

/// What the user can see of the window and of where it was left, and what is typed in its fields.
struct LeftAs {
    QSize size;
    PanelPage page;
    QStringList texts;
    QStringList typed;
    int scrolled = 0;

    // Compares every field, so a field added here is checked by all tests that compare two states.
    bool operator==(const LeftAs&) const = default;

    // GoogleTest finds this by argument-dependent lookup and prints it on a mismatch, in place of
    // the object's raw bytes.
    friend void PrintTo(const LeftAs& state, std::ostream* out)
    {
        *out << format("{}x{}, {}, scrolled {}, typed [{}], shows [{}]", state.size.width(), state.size.height(),
                       rawValue(state.page), state.scrolled, state.typed.join(", "), state.texts.join(" | "))
                    .toStdString();
    }
};

// Lets pending work finish first, so that two states are compared at rest. Fields are taken in the
// order of the window's children, which therefore has to be the same before and after. The scroll
// position is that of the first scroll area found, or 0 when there is none.
LeftAs leftAs(ControlPanelViewModel& model, QWidget& window)
{
    settle();
    LeftAs state{window.size(), model.selectedPage(), visibleTexts(window)};
    // The placeholder names the field, giving entries such as "Search terms=ni".
    for (const QLineEdit* field : window.findChildren<QLineEdit*>())
        state.typed += field->placeholderText() + "=" + field->text();
    if (const auto* list = window.findChild<QScrollArea*>())
        state.scrolled = list->verticalScrollBar()->value();
    return state;
}

TEST_F(Shell, AClosedControlPanelOpensAgainAsTheUserLeftIt)
{
    // The page needs enough entries to be scrolled as far as the test asks.
    ASSERT_TRUE(store.saveHistory(fullHistory(scheduler.now())));
    ASSERT_TRUE(store.saveDictionary(fullDictionary(scheduler.now())));
    actions.showHistory();
    ASSERT_EQ(built.size(), 1);
    // A size other than the one it was built with, so that a window merely reset to its default
    // would be noticed.
    panel().resize(panel().size() + QSize(40, 30));
    typeInto(panel(), "Search", "a");
    panel().findChild<QScrollArea*>()->verticalScrollBar()->setValue(900);

    // Shown again at once, and after the closed window has given back what it could.
    for (const bool givenBack : {false, true}) {
        const LeftAs before = leftAs(model, panel());
        // A scroll bar clamps its value to its range. Without this check a list that is too short
        // would compare equal at some smaller position and prove little.
        ASSERT_EQ(before.scrolled, 900);
        panel().close();
        // Without settling, the window is shown again before the work put off by closing has run.
        // In the second pass that work is done, and the state has to be restored.
        if (givenBack)
            settle();
        windows.showControlPanel();
        EXPECT_EQ(leftAs(model, panel()), before) << "given back: " << givenBack;
        EXPECT_TRUE(panel().isVisible());
    }

    click(panel(), "Dictionary");
    typeInto(panel(), "Search terms", "ni");
    click(panel(), "New term");
    typeInto(panel(), "Add a correct name or domain term...", "Nico");
    panel().findChild<QScrollArea*>()->verticalScrollBar()->setValue(300);
    const LeftAs before = leftAs(model, panel());
    panel().close();
    settle();
    windows.showControlPanel();
    EXPECT_EQ(leftAs(model, panel()), before);
    // The state before closing is checked as well, since two equally empty states would also
    // compare equal.
    EXPECT_THAT(before.typed, testing::IsSupersetOf({"Search terms=ni", "Add a correct name or domain term...=Nico"}));
    EXPECT_EQ(before.scrolled, 300);
    // The panel was shown again each time and never built anew.
    EXPECT_EQ(built.size(), 1);
}

TEST_F(Shell, ClosingTheControlPanelDismissesTheLinkPreviewAsEscapeDoes)
{
    constexpr auto detail = "Understand how voice, text, history, and cloud features handle data.";
    actions.showSettings();
    click(panel(), "About");
    // Takes both signs together: the preview's text is on screen and its page is being fetched.
    const auto previewed = [&] {
        settle();
        return visibleTexts(panel()).contains(detail) && urlSession.pending("/privacy");
    };
    click(panel(), "Privacy Policy");
    ASSERT_TRUE(previewed());

    panel().close();
    settle();
    EXPECT_FALSE(model.links.externalWebLink());
    windows.showControlPanel();
    // The button is asked for separately, because previewed is already false when just one of its
    // two signs is missing.
    EXPECT_FALSE(previewed() || findButton(panel(), "Copy Link"));

    // The same link again.
    click(panel(), "Privacy Policy");
    EXPECT_TRUE(previewed());
    EXPECT_TRUE(findButton(panel(), "Copy Link"));
}

struct ShellGallery : Shell {
    /// Closes the control panel, lets it give back what it can, and opens it again.
    void closeAndOpenAgain()
    {
        panel().close();
        settle();
        windows.showControlPanel();
        // The picture is taken right after this, so the reopened window has to be at rest too.
        settle();
    }
};

TEST_F(ShellGallery, TheControlPanelClosedAndOpenedAgain)
{
    ASSERT_TRUE(store.saveHistory(fullHistory(scheduler.now())));
    ASSERT_TRUE(store.saveDictionary(fullDictionary(scheduler.now())));
    // The data is stored once and the same panel serves all languages, so each pass starts by
    // going back to the history page.
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        useLanguage(locale);
        actions.showHistory();
        typeInto(panel(), L10n::text("搜索", "Search"), "the");
        panel().findChild<QScrollArea*>()->verticalScrollBar()->setValue(300);
        closeAndOpenAgain();
        addToGallery(panel(), "panel-reopened-history");

        click(panel(), L10n::text("词典", "Dictionary"));
        typeInto(panel(), L10n::text("搜索词条", "Search terms"), "n");
        click(panel(), L10n::text("新建词条", "New term"));
        typeInto(panel(), L10n::text("添加正确人名或专有名词…", "Add a correct name or domain term..."), "阿岚 Nico");
        closeAndOpenAgain();
        addToGallery(panel(), "panel-reopened-dictionary");

        actions.showSettings();
        click(panel(), L10n::text("关于", "About"));
        // Opens the preview only to have it dismissed by the closing, so the picture must show the
        // page without it.
        click(panel(), L10n::text("隐私政策", "Privacy Policy"));
        closeAndOpenAgain();
        addToGallery(panel(), "panel-reopened-without-preview");
    }
}

TEST_F(Shell, ACallbackCountsOnlyOnceItsCodeHasBecomeASession)
{
    ASSERT_TRUE(auth.startOAuth("google"));
    settle();
    // An address that isn't a callback comes first and must be passed over without ending the
    // handling of the list.
    const std::vector addresses{QUrl("tavelin://other"), QUrl("tavelin://auth/callback?code=abc")};
    account.handleOpenURLs(addresses);
    request("token").answer(400, R"({"error":"invalid_grant"})");
    settle();
    EXPECT_NE(model.statusMessage(), "已登录");
    EXPECT_TRUE(built.isEmpty());

    // No new startOAuth here: a refused code leaves the attempt open, so a later callback can
    // still complete it. Success is also what opens the control panel, as nothing had been built
    // after the refusal.
    account.handleOpenURLs(addresses);
    request("token").answer(200, grantedSession);
    ASSERT_TRUE(waitUntil([&] { return !built.isEmpty(); }));
    EXPECT_EQ(model.statusMessage(), "已登录");
    EXPECT_TRUE(model.state().authState.isSignedIn());

    // Gives the sign-out something to clear, as the check below would mean nothing on an empty
    // quota.
    quota.status.set(QuotaStatus{});
    auth.signOut();
    settle();
    EXPECT_FALSE(quota.status());
    EXPECT_FALSE(model.state().authState.isSignedIn());
}

TEST_F(Shell, ASignInFromTheBrowserTellsTheFollowersOfTheStateAlsoWhenItChangesNothing)
{
    const auto signInFromBrowser = [this] {
        ASSERT_TRUE(auth.startOAuth("google"));
        settle();
        account.handleOpenURLs({QUrl("tavelin://auth/callback?code=abc")});
        request("token").answer(200, grantedSession);
        settle();
    };
    signInFromBrowser();
    // The first sign-in has to be over, profile included, before renders are counted. Otherwise
    // its late answer would be taken for an effect of the second one.
    request("profiles").answer(200, R"([{"plan":"free","role":"user"}])");
    settle();
    followState();
    const int before = stateRenders;
    // The same account again, and its profile not fetched yet.
    signInFromBrowser();
    // Exactly one more render, although the account is the same.
    EXPECT_EQ(stateRenders, before + 1);
    EXPECT_EQ(model.statusMessage(), "已登录");
}

TEST_F(Shell, ACallbackDuringTheWizardLeavesTheControlPanelClosed)
{
    windows.showOnboarding();
    ASSERT_TRUE(auth.startOAuth("google"));
    settle();
    account.handleOpenURLs({QUrl("tavelin://auth/callback?code=abc")});
    request("token").answer(200, grantedSession);
    // Left without an answer: the request alone shows that the sign-in has got as far as fetching
    // the profile.
    request("profiles");
    EXPECT_TRUE(windows.onboardingModel()->isSignedIn());
    // The one window is the wizard; a sign-in would open the control panel at any other time.
    EXPECT_EQ(built.size(), 1);
}

TEST_F(Shell, AnExpiredSessionIsRefreshedAndItsPlanShown)
{
    // Expiring at this very moment already counts as expired, so the token is renewed before the
    // profile is asked for.
    store.saveSession(SupabaseSession{.accessToken = "old", .refreshToken = "again", .expiresAt = scheduler.now()});
    account.restoreSession();
    request("token").answer(200, grantedSession);
    request("profiles").answer(200, R"([{"plan":"pro","role":"user"}])");
    EXPECT_TRUE(waitUntil([&] { return model.state().authState.isPro(); }));
    EXPECT_TRUE(state().authState.isPro());
}

TEST_F(Shell, AFailedProfileFetchStillTellsTheFollowersOfTheState)
{
    signIn();
    followState();
    account.restoreSession();
    FakeURLSession::Exchange& fetch = request("profiles");
    settle();
    // Counted while the fetch is still open, so that the one further render can only come from its
    // failure. The failure costs the plan's news but not the sign-in.
    const int before = stateRenders;
    fetch.answer(500, R"({"message":"unavailable"})");
    settle();
    EXPECT_EQ(stateRenders, before + 1);
    EXPECT_TRUE(model.state().authState.isSignedIn());
}

TEST_F(Shell, TheQuickAddDialogTakesOneTermOfUpToEightyCharacters)
{
    // Neither a cancelled term nor one of blanks is stored, but only the second is told to the
    // user.
    quickAdd("Acme", "Cancel");
    quickAdd("   ", "Add");
    EXPECT_EQ(model.statusMessage(), "Enter a term");
    EXPECT_TRUE(store.loadDictionary().empty());

    // Blanks at the ends are dropped and those inside are reduced to one, so "  Acme   Labs "
    // becomes "Acme Labs".
    quickAdd("  Acme   Labs ", "Add");
    EXPECT_EQ(model.statusMessage(), "Added to dictionary: Acme Labs");
    // The limit counts characters as the user sees them. This one takes five UTF-16 units, two for
    // each emoji and one for the joiner, so 80 of them have a QString size of 400 and are still
    // accepted.
    const QString eighty = QString("👩‍💻").repeated(80);
    quickAdd(eighty, "Add");
    EXPECT_EQ(store.loadDictionary().size(), 2U);
    EXPECT_TRUE(built.isEmpty());

    // The 81st character keeps the term out of the dictionary and opens the control panel, the
    // first window of this test. One of its fields then holds the first 80 characters.
    quickAdd(eighty + "x", "Add");
    settle();
    EXPECT_EQ(store.loadDictionary().size(), 2U);
    const QList<QLineEdit*> fields = built.at(0)->findChildren<QLineEdit*>();
    EXPECT_EQ(std::ranges::count(fields, eighty, &QLineEdit::text), 1);
}

TEST_F(Shell, TheSelectionBecomesATermOrLeadsToTheDictionaryPage)
{
    // A line break inside the selection becomes a single space.
    addSelection("Ada\nLovelace");
    EXPECT_EQ(store.loadDictionary().at(0).term, "Ada Lovelace");

    // 81 is the first length that is too long. Unlike a short selection, this one and the empty
    // one add nothing and ask the user to go on in the dictionary page, so the count stays at 1.
    addSelection(QString(81, 'x'));
    EXPECT_EQ(model.statusMessage(), "选中文本较长，请在词典页确认后添加");
    addSelection("");
    EXPECT_EQ(model.statusMessage(), "没有读到选中文本，请在词典页手动添加");
    EXPECT_EQ(model.selectedPage(), PanelPage::dictionary);
    EXPECT_EQ(store.loadDictionary().size(), 1U);
}

TEST_F(Shell, AnOutputVariantChangesOnlyItsOwnGroup)
{
    actions.selectOutputLanguageVariant("繁体中文");
    // Belongs to another group than the first choice, which therefore has to survive in
    // preferredLanguageVariants. The choice is stored and announced as "英文", not in the words
    // passed in.
    actions.selectOutputLanguageVariant("English");
    const UserPreferences stored = store.preferences();
    EXPECT_EQ(stored.languageVariant, "英文");
    EXPECT_THAT(stored.preferredLanguageVariants, testing::Contains(testing::Pair(testing::_, "繁体中文")));
    EXPECT_EQ(model.statusMessage(), "输出语言已设为 英文");
}

TEST_F(Shell, SupportRequestsAreCopiedForTheFeedbackPage)
{
    // Signed out, the request leads only to the account page; nothing is copied and no page is
    // opened.
    actions.support.requestTeamMembers();
    EXPECT_EQ(model.selectedPage(), PanelPage::account);
    EXPECT_EQ(desktop.clipboard.text(), "");
    EXPECT_TRUE(desktop.workspace.opened.empty());

    signInAs(AccountPlan::pro);
    actions.support.requestMobileAppInterest();
    EXPECT_TRUE(desktop.clipboard.text().contains("当前套餐：Pro"));
    EXPECT_THAT(desktop.workspace.opened, ElementsAre(QUrl("https://www.tavelin.test/feedback")));

    actions.support.dismissMobileAppPrompt();
    // Asking for a reminder takes back the dismissal made just before. The reminder is due seven
    // days on by the scheduler's clock, so the expected time is exact.
    actions.support.remindMobileAppLater();
    EXPECT_FALSE(store.preferences().mobileAppPromptDismissed);
    EXPECT_EQ(store.preferences().mobileAppPromptRemindAfter, scheduler.now() + 24h * 7);
}

TEST_F(Shell, TheAlertsHoldTheirWordsInBothLanguages)
{
    for (const L10n::AppLocale locale : allCases<L10n::AppLocale>()) {
        useLanguage(locale);
        // Takes the alert that is open now and needs the words only as part of some visible text.
        // Escape has to close it, or the next call would find the old alert.
        const auto look = [&](const QString& name, const QString& words) {
            QWidget& alert = *QApplication::activeModalWidget();
            EXPECT_FALSE(visibleTexts(alert).filter(words).isEmpty()) << words;
            screenshot(alert, name + '-' + rawValue(locale));
            QTest::keyClick(&alert, Qt::Key_Escape);
            EXPECT_FALSE(alert.isVisible());
        };
        actions.showAbout();
        look("about", versionItemText(build));
        actions.dictionary.openQuickDictionaryAdd();
        look("quick-add", L10n::text("添加到个人词典", "Add to Personal Dictionary"));
    }
}

} // namespace
} // namespace tavelin::test
