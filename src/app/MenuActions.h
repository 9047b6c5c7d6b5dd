// What the items of the tray menu, the launcher's menu and the main menu do.
#pragma once

#include "app/DictionaryActions.h"
#include "app/LaunchRequest.h"
#include "app/SupportActions.h"
#include "base/Callback.h"
#include "model/AudioInputDevice.h"
#include "panel/PanelPage.h"

#include <QString>

#include <memory>

namespace tavelin {

class DictationController;

class MenuActions {
public:
    MenuActions(ControlPanelViewModel& model, AppWindows& windows, Callback<> terminate);
    ~MenuActions();

    DictionaryActions dictionary;
    SupportActions support;

    /// A launcher's menu cannot disable its items, so starting while recording and stopping while not do nothing.
    void perform(DockAction action);

    // Windows
    void showAbout();
    void showControlPanel();
    void showSettings();
    void showHistory();
    void showHelp();
    void showReleaseNotes();
    void openSelectedTextAsk();
    void reopenOnboarding();

    // Dictation
    void startDictation();
    void stopDictation();
    void toggleHandsFreeDictation();
    void toggleVoiceQuestion();
    void pasteLastResult();
    void copyLastResult();
    void translateSelection();
    /// Anything but the exact name of a `SelectedTextAction` is ignored.
    void runSelectedTextAction(const QString& name);

    // Preferences
    void selectOutputLanguageVariant(const QString& language);
    void selectTargetLanguage(const QString& language);
    void selectMicrophone(const AudioInputDevice& device);
    void openSoundSettings();
    void openRecordingsFolder();

    // The application
    void checkForUpdates();
    void runUpdateMenuAction();
    void quit();

private:
    void showSettingsPane(SettingsPane pane);

    ControlPanelViewModel& m_model;
    DictationController& m_dictation;
    AppWindows& m_windows;
    Callback<> m_terminate;
    std::unique_ptr<Alert> m_aboutBox;
};

} // namespace tavelin
