/*
 * Sets up the services that the view model needs, and drives the model and its window as a user,
 * the server or the system would. `PanelServicesFixture` is the base, so its constructor has
 * filled in the build details and the language preference before `PanelFixture` creates its model
 * from `panelServices()`. Most of the helpers end with `settle()`, so that queued work is done
 * before the test looks at the result.
 */
#include "support/panel/PanelFixture.h"

#include "base/Format.h"

#include <QWidget>

namespace tavelin::test {
namespace {

QString nameOf(L10n::AppLocale locale)
{
    // Any locale other than `enUS` gets the Chinese name.
    return locale == L10n::AppLocale::enUS ? "English" : "简体中文";
}

} // namespace

PanelServicesFixture::PanelServicesFixture()
{
    build.webURL = "https://www.tavelin.test";
    build.information["CFBundleShortVersionString"] = "1.4.0";
    prefer([](UserPreferences& preferences) { preferences.interfaceLanguage = nameOf(L10n::current()); });
}

PanelServices PanelServicesFixture::panelServices()
{
    return {
        .scheduler = scheduler,
        .build = build,
        .store = store,
        .usage = usage,
        .dictation = controller.value(),
        .auth = auth,
        .sync = sync,
        .profile = profile,
        .quotaService = quota,
        .webSession = urlSession,
        .updater = updater,
        .sound = sound,
        .permissions = desktop.services.permissions,
        .selection = desktop.services.selection,
        .workspace = desktop.workspace,
        .clipboard = desktop.clipboard,
        .notifications = notifications,
        .network = network,
        .loginItem = loginItem,
        .fileDialogs = fileDialogs,
    };
}

QWidget& PanelFixture::showPanel(const PageFactory& makePage, std::optional<PanelPage> page, QSize size)
{
    // The earlier window goes before the page changes, so it never shows the new selection. A
    // reference from an earlier `showPanel` is invalid from here on.
    windowController.reset();
    // Without a page, the model keeps the one it has selected.
    if (page)
        model.selectedPage.set(*page);
    ControlPanelWindowController& panel = windowController.emplace(model, makePage);
    panel.window().resize(size);
    panel.show();
    settle();
    return panel.window();
}

void PanelFixture::useLanguage(L10n::AppLocale locale)
{
    model.settings.setInterfaceLanguage(nameOf(locale));
    settle();
}

void PanelFixture::signInAs(AccountPlan plan)
{
    // The session and the profile must both be stored before the model refreshes its account state
    // from them.
    signIn();
    store.saveAccountProfile(AccountProfile{.plan = plan, .role = "user"});
    model.refreshAuthState();
    settle();
}

void PanelFixture::followState()
{
    observe(&m_stateFollower, [this] {
        // The value is dropped on purpose: reading it inside the observer is what ties the counter
        // to the state.
        model.state();
        ++stateRenders;
    });
}

void PanelFixture::setOnline(bool online)
{
    notify(network.onStatusChange, online);
    settle();
}

void PanelFixture::findUpdate(const QString& version)
{
    model.updates.checkForUpdates();
    // Answers the request that the check above has made, so the check must come first. The version
    // goes into the YAML as given: "1.5.0" becomes `version: 1.5.0`.
    request("latest.yml").answer(200, format("version: {}\npath: Tavelin.zip\nsha512: 00\n", version).toUtf8());
    settle();
}

} // namespace tavelin::test
