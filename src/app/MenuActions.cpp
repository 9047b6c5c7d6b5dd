/*
 * Turns menu choices into calls on the dictation controller, the panel's view model and the
 * windows. Menu items call the public methods directly, while a launcher's request comes in
 * through perform, which leads to the same methods. Methods that open a settings page go through
 * showSettingsPane, and several others set the view model's status message to tell the user what
 * happened. The objects behind the calls are held by reference and must outlive this one.
 */
#include "app/MenuActions.h"

#include "app/Alert.h"
#include "app/AppLog.h"
#include "app/AppWindows.h"
#include "app/VersionText.h"
#include "base/Enum.h"
#include "base/Format.h"
#include "engine/DictationController.h"
#include "model/AudioRecordingArchive.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "model/OutputLanguage.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace tavelin {
namespace {

/// Every group keeps its earlier choice, but for the one that offers the variant.
void applyOutputLanguageVariant(UserPreferences& preferences, const QString& variant)
{
    preferences.languageVariant = variant;
    // Normalizing comes before the write below, so the new choice has the last word on its own
    // group's entry.
    preferences.preferredLanguageVariants =
        UserPreferences::normalizedLanguageVariants(preferences.preferredLanguageVariants, variant);

    const auto& groups = LanguageVariantPreferenceGroup::all();
    // The first group that lists the variant counts as offering it. If none does, languageVariant
    // still changes, but no group's entry is set to the variant.
    const auto offering =
        std::ranges::find_if(groups, [&](const auto& group) { return group.options.contains(variant); });
    if (offering != groups.end())
        preferences.preferredLanguageVariants[offering->id] = variant;
}

} // namespace

// The public members dictionary and support are declared first, so they are constructed before
// m_model and take the parameter instead.
MenuActions::MenuActions(ControlPanelViewModel& model, AppWindows& windows, Callback<> terminate)
    : dictionary(model, windows)
    , support(model, windows)
    , m_model(model)
    , m_dictation(model.services.dictation)
    , m_windows(windows)
    , m_terminate(std::move(terminate))
{
}

// Defaulted here, where Alert.h is included, because deleting m_aboutBox needs the complete type.
MenuActions::~MenuActions() = default;

void MenuActions::perform(DockAction action)
{
    switch (action) {
    case DockAction::showControlPanel: showControlPanel(); break;
    case DockAction::showSettings: showSettings(); break;
    case DockAction::startDictation:
        // The recording checks belong to launcher requests alone. A menu item that calls
        // startDictation or stopDictation reaches the controller whatever its state.
        if (!m_dictation.isRecording())
            startDictation();
        break;
    case DockAction::stopDictation:
        if (m_dictation.isRecording())
            stopDictation();
        break;
    case DockAction::toggleVoiceQuestion: toggleVoiceQuestion(); break;
    case DockAction::checkForUpdates: checkForUpdates(); break;
    case DockAction::showReleaseNotes: showReleaseNotes(); break;
    case DockAction::quit: quit(); break;
    }
}

void MenuActions::showAbout()
{
    const QString purpose =
        L10n::text("云端语音听写与文本整理工具。", "Cloud dictation and text organization for Linux.");
    // The member keeps the box alive after this method returns. On a second call the new box is
    // constructed before the assignment destroys the old one.
    m_aboutBox = std::make_unique<Alert>(AlertFields{
        .message = "Tavelin",
        .informativeText = format("{}\n{}", versionItemText(m_model.services.build), purpose),
        .confirmTitle = L10n::localizedString("common.ok"),
    });
}

void MenuActions::showControlPanel()
{
    m_windows.showControlPanel(PanelPage::home);
}

void MenuActions::showSettings()
{
    m_windows.showControlPanel(PanelPage::settings);
}

void MenuActions::showHistory()
{
    m_windows.showControlPanel(PanelPage::history);
}

void MenuActions::showHelp()
{
    showSettingsPane(SettingsPane::help);
    m_model.statusMessage.set(L10n::text("已打开帮助中心", "Help Center opened"));
}

void MenuActions::showReleaseNotes()
{
    // Goes through showHelp, so the panel is on the help page, with its status message set, before
    // the link is presented.
    showHelp();
    m_model.links.presentExternalLink(ExternalWebLink::releaseNotes(m_model.services.build));
}

void MenuActions::openSelectedTextAsk()
{
    showControlPanel();
    m_model.statusMessage.set("在主页输入要求后，可对选中文本自定义提问");
}

void MenuActions::reopenOnboarding()
{
    m_windows.showOnboarding();
}

void MenuActions::startDictation()
{
    m_dictation.startDictation();
}

void MenuActions::stopDictation()
{
    m_dictation.stopDictation();
}

void MenuActions::toggleHandsFreeDictation()
{
    m_dictation.toggleHandsFreeDictation();
}

void MenuActions::toggleVoiceQuestion()
{
    m_dictation.toggleVoiceQuestion();
}

void MenuActions::pasteLastResult()
{
    m_dictation.pasteLastResult();
}

void MenuActions::copyLastResult()
{
    m_dictation.copyLastResult();
}

void MenuActions::translateSelection()
{
    m_dictation.startSelectedTextAction(SelectedTextAction::translate);
}

void MenuActions::runSelectedTextAction(const QString& name)
{
    if (const auto action = fromRawValue<SelectedTextAction>(name))
        m_dictation.startSelectedTextAction(*action);
}

void MenuActions::selectOutputLanguageVariant(const QString& language)
{
    // Put into canonical form once, so that the stored preference and the status message show the
    // same spelling.
    const QString variant = canonicalOutputLanguage(language);
    m_model.settings.updatePreferences([&](UserPreferences& stored) { applyOutputLanguageVariant(stored, variant); });
    m_model.statusMessage.set(format("输出语言已设为 {}", variant));
}

void MenuActions::selectTargetLanguage(const QString& language)
{
    // The setter gets the language as it came; the canonical form is worked out here just for the
    // message.
    m_model.settings.setTranslationTarget(language);
    m_model.statusMessage.set(format("翻译目标语言已设为 {}", canonicalOutputLanguage(language)));
}

void MenuActions::selectMicrophone(const AudioInputDevice& device)
{
    m_model.microphone.selectMicrophone(device);
    m_model.statusMessage.set(format("麦克风已设为 {}", device.name));
}

void MenuActions::openSoundSettings()
{
    // Through the engine, whose HUD says so when no tool opens: the tray has no line of its own to say it in.
    m_dictation.openSoundSettings();
}

void MenuActions::openRecordingsFolder()
{
    // The path goes through fromLocalFile so that a character such as # stays part of the folder's
    // name and does not start a fragment. On failure the user sees nothing from here; the reason
    // goes to the log.
    if (const auto folder = m_model.services.store.archive().recordingsDirectory())
        m_model.services.workspace.open(QUrl::fromLocalFile(*folder));
    else
        appLog("There is no folder for recordings: {}", folder.error());
}

void MenuActions::checkForUpdates()
{
    showSettingsPane(SettingsPane::about);
    m_model.updates.checkForUpdates();
}

void MenuActions::runUpdateMenuAction()
{
    showSettingsPane(SettingsPane::about);
    m_model.updates.performUpdateAction();
}

void MenuActions::quit()
{
    // Ending the program is left to the callback given to the constructor; nothing is shut down
    // here.
    notify(m_terminate);
}

void MenuActions::showSettingsPane(SettingsPane pane)
{
    // The page is selected before the panel is shown, so the panel comes up on it and not on the
    // one selected last.
    m_model.selectSettingsPane(pane);
    showSettings();
}

} // namespace tavelin
