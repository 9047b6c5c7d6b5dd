// The dictation engine as the shell, the menus and the control panel see it. Main thread only.
#pragma once

#include "engine/CaptureIntent.h"
#include "engine/EngineEnvironment.h"
#include "model/AudioInputDevice.h"
#include "model/OrvelUIState.h"

#include <memory>

namespace tavelin {

class RecordingHUD;
class SelectedTextPanelController;

class DictationController : public EngineCallbacks {
public:
    using CaptureIntent = tavelin::CaptureIntent;

    explicit DictationController(const EngineEnvironment& environment);
    /// Closes the microphone and puts the volume back. Whatever was still being recognised is abandoned.
    ~DictationController();

    const OrvelUIState& state() const;
    /// The one operation that any thread may call; see `StatePublisher::updateState`.
    void updateState(Callback<OrvelUIState&> mutation);
    /// Reads the account, the permissions, the frontmost application and the preferred mode anew, and publishes them.
    void refreshState();

    bool isRecording() const;
    /// In the moment between a stop and the hand-over to recognition.
    bool isFinalizing() const;
    bool isNetworkReachable() const;
    void setNetworkReachable(bool reachable);
    RecordingHUD& hud();

    // Recording

    /// The microphone opens once the focused field has been read and has passed the access list.
    void startDictation(CaptureIntent intent = CaptureIntent::dictation);
    void stopDictation();
    void cancelDictation();
    void toggleHandsFreeDictation();
    void toggleVoiceQuestion();
    void toggleSpeakEnglish();

    // Selected text and screenshots

    void startSelectedTextAction(SelectedTextAction action, std::optional<QString> instruction = std::nullopt);
    void startScreenshotTranslate();
    bool isScreenshotTranslateInFlight() const;
    SelectedTextPanelController& selectedTextPanel();

    // The last result

    void copyLastResult();
    void pasteLastResult();
    void undoLastInsertion();
    void retryPendingProcessing();

    // Settings

    void setRewriteMode(RewriteMode mode);
    void selectMicrophone(const AudioInputDevice& device);
    void openPermissionSettings(OrvelPermissionKind kind);
    void openSoundSettings();
    void openNetworkSettings();

    // Guidance

    void showUpdateReadyNotice(const QString& version);
    /// The dictation key is being held, and has been released again.
    void showShortcutCoaching(const QString& shortcutDisplayName);
    void endShortcutCoaching();
    /// The user pressed a key in some application.
    void noteTypingActivity();

private:
    void connectHUD();

    struct Units;
    std::unique_ptr<Units> m_units;
};

} // namespace tavelin
