/*
 * Forms the engine's front: it builds the units that do the work, wires them together and forwards
 * each request to the one in charge. A recording goes from the session to recognition, whose
 * transcript comes back to the units and is routed by its intent to the voice questions or to the
 * processor, which hands over to delivery. HUD buttons call the same public methods as other
 * callers, so both take one path. The units share the core, which holds the store, the publisher,
 * the HUD and the retry waiting to be pressed.
 */
#include "engine/DictationController.h"

#include "base/Format.h"
#include "desktop/DesktopServices.h"
#include "desktop/MicrophoneTexts.h"
#include "engine/DictationProcessor.h"
#include "engine/EngineCore.h"
#include "engine/Guidance.h"
#include "engine/RecognitionStage.h"
#include "engine/RecordingSession.h"
#include "engine/ResultDelivery.h"
#include "engine/ScreenshotTranslation.h"
#include "engine/SelectionAssistant.h"
#include "engine/VoiceQuestions.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

/// Says so plainly when no sound tool could be started, for a button that promised one must not do nothing.
void reportSoundSettings(EngineCore& core, bool opened)
{
    // Success only changes the status, since the opened tool is visible by itself; failure also
    // needs a notice in the HUD.
    if (opened)
        return core.publisher.reportStatus("已打开声音设置，请检查麦克风输入");
    const QString message = noSoundToolText();
    core.notices.show(RecordingHUD::Message{message}, 4.5s, message);
}

} // namespace

/// In the order of their dependencies; a dictation passes through them from the last to the first.
struct DictationController::Units {
    // Only the core is built from arguments; the other units are made by their member
    // initialisers, in the order of declaration.
    Units(const EngineEnvironment& environment, const EngineCallbacks& callbacks)
        : core(environment, callbacks)
    {
    }

    // Only a voice question leaves the usual path. Plain and English dictation both go to the
    // processor, which can tell them apart by the intent that the dictation still carries.
    void handleTranscript(Dictation dictation, const QString& text)
    {
        if (dictation.intent == CaptureIntent::voiceQuestion)
            questions.beginVoiceQuestion(dictation, text);
        else
            processor.processInCurrentMode(std::move(dictation), text);
    }

    // Must stay the first member: the units below are given a reference to it while being built,
    // and are destroyed before it.
    EngineCore core;
    PanelDriver panel{core};
    ScreenshotTranslation screenshot{core, panel};
    SelectionAssistant assistant{core, panel};
    VoiceQuestions questions{core, panel, assistant};
    ResultDelivery delivery{core};
    DictationProcessor processor{core, delivery};
    // Bound to the address of this object, so Units must never be moved; the controller keeps it
    // on the heap. The handler uses the questions and the processor, which are therefore declared
    // earlier and outlive the recognition.
    RecognitionStage recognition{core, delivery, std::bind_front(&Units::handleTranscript, this)};
    RecordingSession session{core, recognition};
    // Guidance gets a question to ask, not an answer: the panel and the screenshot are looked at
    // each time it is called.
    Guidance guidance{core, session, [this] { return panel.isVisible() || screenshot.isInFlight(); }};
};

DictationController::DictationController(const EngineEnvironment& environment)
    : m_units(std::make_unique<Units>(environment, *this))
{
    // Needs the units to exist, as the HUD is reached through them.
    connectHUD();
    // Ties two units that do not know each other here: a request to start recording makes the
    // guidance drop the typing noted so far.
    m_units->session.onStartRequested = [this] { m_units->guidance.forgetTyping(); };
    refreshState();
    updateState([](OrvelUIState& state) { state.modelStatus = OrvelModelStatus::Ready{}; });
}

// Defined where Units is complete, which the unique_ptr needs in order to destroy it.
DictationController::~DictationController() = default;

// The handlers capture the controller, so they must not be called once it is gone. Those that
// notify look up the controller's callback at each press, so it may be set or replaced after this
// has run.
void DictationController::connectHUD()
{
    RecordingHUDModel& model = hud().model;
    model.onCopyResult = [this] { copyLastResult(); };
    model.onInsertResult = [this] { pasteLastResult(); };
    model.onUndoLastInsertion = [this] { undoLastInsertion(); };
    model.onOpenHistory = [this] { notify(onOpenHistory); };
    model.onOpenAccount = [this] { notify(onOpenAccount); };
    model.onOpenSettings = [this] { notify(onOpenSettings); };
    model.onRestartForUpdate = [this] { notify(onRestartForUpdate); };
    model.onRetryProcessing = [this] { retryPendingProcessing(); };
    model.onCancel = [this] { cancelDictation(); };
    model.onFinish = [this] { stopDictation(); };
    model.onStartDictation = [this] { startDictation(); };
    model.onChooseMicrophone = [this](const AudioInputDevice& device) { selectMicrophone(device); };
    model.onOpenPermissionSettings = [this](OrvelPermissionKind kind) { openPermissionSettings(kind); };
    model.onOpenSoundSettings = [this] { openSoundSettings(); };
    model.onOpenNetworkSettings = [this] { openNetworkSettings(); };
}

const OrvelUIState& DictationController::state() const
{
    return m_units->core.publisher.state();
}

void DictationController::updateState(Callback<OrvelUIState&> mutation)
{
    m_units->core.publisher.updateState(std::move(mutation));
}

// Takes the mode from the stored preferences, so a mode that was only published, and not stored,
// is overwritten here.
void DictationController::refreshState()
{
    updateState([&core = m_units->core](OrvelUIState& state) {
        state.activeApp = core.desktop.selection.activeAppSnapshot();
        state.mode = core.store.preferences().rewriteMode;
    });
}

bool DictationController::isRecording() const
{
    return m_units->session.phase() == RecordingSession::Phase::recording;
}

// The session is in one phase at a time, so this and isRecording are never both true, though both
// can be false.
bool DictationController::isFinalizing() const
{
    return m_units->session.phase() == RecordingSession::Phase::finalizing;
}

bool DictationController::isNetworkReachable() const
{
    return m_units->core.cloud.isNetworkReachable;
}

// Sets a flag that the cloud checks read when they next run. A processing watch that is already
// running is not ended or restarted by it.
void DictationController::setNetworkReachable(bool reachable)
{
    m_units->core.cloud.isNetworkReachable = reachable;
}

RecordingHUD& DictationController::hud()
{
    return m_units->core.hud;
}

void DictationController::startDictation(CaptureIntent intent)
{
    m_units->session.start(intent);
}

void DictationController::stopDictation()
{
    m_units->session.stop();
}

void DictationController::cancelDictation()
{
    m_units->session.cancel();
}

// The session decides whether to start, stop or refuse. On a refusal, told by false, the guidance
// is given the intent asked for here, not that of the running recording. The two toggles below
// work alike.
void DictationController::toggleHandsFreeDictation()
{
    if (!m_units->session.toggle(CaptureIntent::dictation))
        m_units->guidance.showModeConflict(CaptureIntent::dictation);
}

void DictationController::toggleVoiceQuestion()
{
    if (!m_units->session.toggle(CaptureIntent::voiceQuestion))
        m_units->guidance.showModeConflict(CaptureIntent::voiceQuestion);
}

void DictationController::toggleSpeakEnglish()
{
    if (!m_units->session.toggle(CaptureIntent::englishDictation))
        m_units->guidance.showModeConflict(CaptureIntent::englishDictation);
}

void DictationController::startSelectedTextAction(SelectedTextAction action, std::optional<QString> instruction)
{
    m_units->assistant.startSelectedTextAction(action, std::move(instruction));
}

void DictationController::startScreenshotTranslate()
{
    m_units->screenshot.start();
}

// The guidance asks the same question, together with whether the panel is visible, through the
// function it was built with.
bool DictationController::isScreenshotTranslateInFlight() const
{
    return m_units->screenshot.isInFlight();
}

SelectedTextPanelController& DictationController::selectedTextPanel()
{
    return m_units->panel.controller();
}

// This and the next two act on what the delivery unit remembers, so the controller keeps no result
// of its own.
void DictationController::copyLastResult()
{
    m_units->delivery.copyLastResult();
}

void DictationController::pasteLastResult()
{
    m_units->delivery.pasteLastResult();
}

void DictationController::undoLastInsertion()
{
    m_units->delivery.undoLastInsertion();
}

void DictationController::retryPendingProcessing()
{
    // The retry is taken out before it runs. A second press then finds nothing to repeat, and a
    // retry that fails again can leave a new one without its being cleared here.
    if (const Callback<> retry = std::exchange(m_units->core.pendingHUDRetry, nullptr))
        retry();
    else
        hud().showState(RecordingHUD::Message{"没有可重试的处理"}, 1.5s);
}

void DictationController::setRewriteMode(RewriteMode mode)
{
    // Both the store and the published state must change: without the first, the next refreshState
    // would bring back the old mode; without the second, the state would show the old mode until
    // then.
    m_units->core.store.updatePreferences([mode](UserPreferences& preferences) { preferences.rewriteMode = mode; });
    updateState([mode](OrvelUIState& state) { state.mode = mode; });
}

void DictationController::selectMicrophone(const AudioInputDevice& device)
{
    // The ID and the name are written in one update, so the stored pair always belongs to the same
    // device.
    m_units->core.store.updatePreferences([&](UserPreferences& preferences) {
        preferences.selectedMicrophoneID = device.id;
        preferences.selectedMicrophoneName = device.name;
    });
    m_units->core.notices.announce("麦克风已设为 " + device.name, 1.6s);
}

void DictationController::openPermissionSettings(OrvelPermissionKind kind)
{
    const bool opened = m_units->core.desktop.permissions.openPrivacySettings(kind);
    // A missing microphone is mended in the sound settings, where its button leads.
    if (kind == OrvelPermissionKind::microphone)
        return reportSoundSettings(m_units->core, opened);
    m_units->core.publisher.reportStatus(format("已打开{}权限设置", titleOf(kind)));
}

void DictationController::openSoundSettings()
{
    reportSoundSettings(m_units->core,
                        m_units->core.desktop.platform.workspace.openSettings(SystemSettingsPane::sound));
}

void DictationController::openNetworkSettings()
{
    EngineCore& core = m_units->core;
    // Success returns here with a status only, and so leaves the HUD as it is; the notice below is
    // for failure.
    if (core.desktop.platform.workspace.openSettings(SystemSettingsPane::network))
        return core.publisher.reportStatus("已打开网络设置，恢复连接后可重试云端处理");
    // Where the desktop has no network tool, the button must not seem to have done its work.
    const QString message =
        L10n::text("没有可打开的网络设置工具，请在系统中检查网络连接",
                   "No network settings tool can be opened here. Check the connection in the system.");
    core.notices.show(RecordingHUD::Message{message}, 4.5s, message);
}

void DictationController::showUpdateReadyNotice(const QString& version)
{
    m_units->core.notices.show(RecordingHUD::UpdateAvailable{version}, 10s,
                               format("更新 {} 已准备好，重启后生效", version));
}

void DictationController::showShortcutCoaching(const QString& shortcutDisplayName)
{
    m_units->guidance.showShortcutCoaching(shortcutDisplayName);
}

void DictationController::endShortcutCoaching()
{
    m_units->guidance.endShortcutCoaching();
}

// What is noted here lasts at most until the next request to start a recording, which makes the
// guidance forget it.
void DictationController::noteTypingActivity()
{
    m_units->guidance.noteTypingActivity();
}

} // namespace tavelin
