/*
 * Checks the model behind the control panel together with the real controller, store and usage
 * records, while network, sound and notifications are driven by the fixture. Changes enter through
 * the store, the controller or a service answer and are read back from the model. Most of them
 * arrive through queued work, so a test settles before it looks. Some tests build the model
 * themselves, since what it reads at its start must be in place before that.
 */
#include "panel/ControlPanelViewModel.h"

#include "support/panel/PanelFixture.h"

namespace tavelin::test {
namespace {

using testing::ElementsAre;

// Leaves building the model to the test, which can first set preferences or the environment. The
// fixture below comes with a model already running.
struct ViewModelStartTest : testing::Test, PanelServicesFixture {};
struct ViewModelTest : testing::Test, PanelFixture {};

TEST_F(ViewModelStartTest, TakesTheStoredLanguageSilentlyAndAnnouncesALaterOneOnce)
{
    // The trailing space and the lower case must not keep the stored name from being recognised.
    prefer([](UserPreferences& preferences) { preferences.interfaceLanguage = "english "; });
    ControlPanelViewModel model(panelServices());
    int announcements = 0;
    model.settings.onInterfaceLanguageChange = [&] { ++announcements; };
    model.reloadFromStore();
    EXPECT_TRUE(L10n::isEnglish());
    // The language found at the start is not a change, even after a reload: the revision stays 0
    // and nobody is told.
    EXPECT_EQ(model.settings.localizationRevision(), 0);

    prefer([](UserPreferences& preferences) { preferences.interfaceLanguage = "简体中文"; });
    model.reloadFromStore();
    // The second reload finds the same language, so both the revision and the announcements stop
    // at 1.
    model.reloadFromStore();
    EXPECT_FALSE(L10n::isEnglish());
    EXPECT_EQ(model.settings.localizationRevision(), 1);
    EXPECT_EQ(announcements, 1);
}

TEST_F(ViewModelStartTest, TheEnvironmentNamesTheFirstPageExactlyAndANumberOnlyOneOfTheFive)
{
    // The name has to match to the letter: a capital or a leading space falls back to home, and so
    // does a number, although panelPage below accepts numbers from 0 to 4.
    for (const auto& [name, page] : {std::pair{"dictionary", PanelPage::dictionary},
                                     {"Dictionary", PanelPage::home},
                                     {" dictionary", PanelPage::home},
                                     {"2", PanelPage::home}}) {
        qputenv("ORVEL_PAGE", name);
        EXPECT_EQ(ControlPanelViewModel(panelServices()).selectedPage(), page) << name;
    }
    // The environment belongs to the whole process, so a value left here would choose the first
    // page of models in later tests.
    qunsetenv("ORVEL_PAGE");

    EXPECT_EQ(panelPage(4), PanelPage::account);
    EXPECT_FALSE(panelPage(5) || panelPage(-1));
}

TEST_F(ViewModelStartTest, PendingWorkDoesNothingOnceTheModelIsGone)
{
    int refreshes = 0;
    {
        // The model lives only in this block and is destroyed with a permission request, an update
        // check, a microphone test and a state refresh still open. What follows completes that
        // work and must find nobody listening.
        auto model = std::make_unique<ControlPanelViewModel>(panelServices());
        model->permissions.onRequiredPermissionsChanged = [&] { ++refreshes; };
        model->permissions.requestPermission(OrvelPermissionKind::inputMonitoring);
        model->updates.checkForUpdates();
        model->microphone.startMicrophoneTest();
        sound.speak(100ms);
        controller->refreshState();
    }
    // Destroying the model has to stop the recording that the microphone test started.
    EXPECT_FALSE(sound.isRecording());
    request("latest.yml").answer(200, "version: 9.0");
    notify(network.onStatusChange, false);
    controller->showUpdateReadyNotice("9.0");
    scheduler.advance(2s);

    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(notificationCenter.delivered.empty());
    // A living model passes the loss of the network on to the controller. This one is gone, so the
    // controller keeps its earlier value.
    EXPECT_TRUE(controller->isNetworkReachable());
}

TEST_F(ViewModelTest, OnlyAFinishedDictationReloadsHistoryAndUsage)
{
    const auto publish = [this](const OrvelRecordingState& phase) {
        controller->updateState([&](OrvelUIState& published) { published.recordingState = phase; });
    };
    // The record and the usage go straight to the store and the usage records, so the model knows
    // of neither until something makes it reload.
    store.addHistoryItem({.rawText = "hello"});
    usage.record(40, 5);

    publish(OrvelRecordingState::Processing{});
    settle();
    // The phase did reach the model, which shows that the empty history below is not just a state
    // that has yet to arrive.
    EXPECT_TRUE(is<OrvelRecordingState::Processing>(model.state().recordingState));
    EXPECT_TRUE(model.history.items().empty());

    publish(OrvelRecordingState::ResultInserted{});
    settle();
    EXPECT_EQ(model.history.items().size(), 1);
    EXPECT_EQ(model.todayUsage().characters, 40);
    EXPECT_EQ(model.weeklyUsageSummary().days, 7);
    EXPECT_EQ(model.usageSummary().days, 30);
}

TEST_F(ViewModelTest, SelectingTheAccountPageFetchesTheProfileOnlyWhenSignedIn)
{
    model.selectPage(PanelPage::account);
    settle();
    EXPECT_EQ(urlSession.pending("profiles"), nullptr);

    // The same selection as before, now signed in, fetches the profile; its answer turns the free
    // plan into pro.
    signInAs(AccountPlan::free);
    model.selectPage(PanelPage::account);
    request("profiles").answer(200, R"([{"plan":"pro","role":"user"}])");
    settle();
    EXPECT_TRUE(model.state().authState.isPro());
}

TEST_F(ViewModelTest, EveryProfileFetchTellsTheFollowersOfTheState)
{
    signInAs(AccountPlan::free);
    followState();
    // The three answers are a failure, an unchanged plan and a changed one. Each must notify once,
    // neither less nor more. The pro answer comes last because the state is checked after the
    // loop.
    for (const auto& [status, body] : {std::pair{500, R"({"message":"unavailable"})"},
                                       {200, R"([{"plan":"free","role":"user"}])"},
                                       {200, R"([{"plan":"pro","role":"user"}])"}}) {
        const int before = stateRenders;
        model.selectPage(PanelPage::account);
        request("profiles").answer(status, body);
        settle();
        EXPECT_EQ(stateRenders, before + 1) << status << body;
    }
    EXPECT_TRUE(model.state().authState.isPro());
}

TEST_F(ViewModelTest, BeingOfflineReachesTheEngineUnlessTheBackendIsLocal)
{
    setOnline(false);
    EXPECT_FALSE(model.isNetworkReachable());
    EXPECT_FALSE(controller->isNetworkReachable());

    // A backend on the loopback address needs no network, so the same report of being offline now
    // leaves both the model and the controller reachable.
    build.apiURL = "http://127.0.0.1:8000";
    setOnline(false);
    EXPECT_TRUE(model.isNetworkReachable());
    EXPECT_TRUE(controller->isNetworkReachable());
}

TEST_F(ViewModelTest, FeedbackHoldsTheRecordAndTheDiagnosticsButNoToken)
{
    // The session is kept to search the package for its two tokens.
    const SupabaseSession session = signIn();
    store.addHistoryItem({.rawText = "the latest words"});
    // The record was added directly to the store; the model has to read it before it can put it
    // into the feedback.
    model.refreshOnShow();

    model.sendFeedback("too slow", true);
    const QString package = desktop.clipboard.text();
    EXPECT_TRUE(package.contains("too slow") && package.contains("the latest words"));
    EXPECT_TRUE(package.contains(model.diagnosticsReportText().trimmed()));
    EXPECT_FALSE(package.contains(session.accessToken) || package.contains(session.refreshToken.value_or("")));
    EXPECT_THAT(desktop.workspace.opened, ElementsAre(QUrl("https://www.tavelin.test/feedback")));

    // Without arguments, the latest record stays out of the package.
    model.sendFeedback();
    EXPECT_FALSE(desktop.clipboard.text().contains("the latest words"));
}

TEST_F(ViewModelTest, DeletedHistoryLeavesTheStoreTheListAndTheBackend)
{
    signIn();
    for (const char* words : {"one", "two", "three"})
        store.addHistoryItem({.rawText = words});

    // The newest record is "three", so after its deletion "two" is the latest.
    model.history.deleteHistoryItem(latestItem().id);
    EXPECT_EQ(model.history.items().size(), 2);
    EXPECT_EQ(latestItem().rawText, "two");
    model.history.clearHistory();
    EXPECT_TRUE(model.history.items().empty() && store.loadHistory().empty());
    EXPECT_EQ(syncedRows("dictation_history").size(), 2);
}

} // namespace
} // namespace tavelin::test
