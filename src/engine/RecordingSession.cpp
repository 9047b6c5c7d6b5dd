/*
 * Drives one recording through its phases: start reads the focused field, continueStart makes the
 * checks and opens the microphone, and stop waits briefly for the last word before handing samples
 * and pipeline to the recognition stage. Cancelling, or stopping too early, leaves this path and
 * closes everything instead. Every ending of an opened recording passes through closeMicrophone,
 * which stops the capture before the samples or the pipeline are taken, since the capture thread
 * uses both. After the hand-over the session is idle and can record again while the earlier text
 * is still being recognized.
 */
#include "engine/RecordingSession.h"

#include "audio/RealtimeRecognitionPipeline.h"
#include "base/Variant.h"
#include "desktop/DesktopServices.h"
#include "desktop/ShortcutLabels.h"
#include "engine/EngineCore.h"
#include "engine/EngineLog.h"
#include "engine/InputLevels.h"
#include "engine/ProcessingSettings.h"
#include "engine/RecognitionStage.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

constexpr Seconds shortestRecording = 0.35s;
constexpr Seconds finalizationDelay = 0.2s;
// Counted from the start, the warning comes at 480 s, the limit notice 60 s later at 540 s, and
// the stop 0.2 s after that, which gives the notice a moment on screen.
constexpr Seconds durationWarning = 480s;
constexpr Seconds durationLimit = 540s;
constexpr Seconds stopDelayAfterLimit = 0.2s;
constexpr Seconds cancellationWindow = 600s;
constexpr std::size_t cancellationsForRecoveryHint = 2;

struct ListeningTexts {
    RecordingHUD::Listening hud;
    QString status;
};

ListeningTexts listeningTexts(CaptureIntent intent, const GlobalShortcutChoices& shortcuts)
{
    switch (intent) {
    case CaptureIntent::dictation:
        return {{"正在听你说话", RecordingHUD::tapAgainToInsertHint(shortcutLabel(shortcuts.handsFree))},
                "正在听你说话，再次轻点结束并插入"};
    case CaptureIntent::voiceQuestion:
        return {{"正在听你的问题", RecordingHUD::pressAgainToAnswerHint(shortcutLabel(shortcuts.askAnything))},
                "正在听你的问题，再次按语音提问快捷键后生成回答"};
    case CaptureIntent::englishDictation:
        return {{L10n::text("说英文中", "Speaking · output English"),
                 L10n::text("结束后翻译成英文并直接插入光标", "Release to translate to English and insert")},
                "正在听你说话，结束后翻译成英文并插入"};
    }
    std::unreachable();
}

void becomeIdle(OrvelUIState& state)
{
    state.recordingState = OrvelRecordingState::Idle{};
}

void forgetTexts(OrvelUIState& state)
{
    state.transcript.clear();
    state.processedText.clear();
    state.lastError.reset();
}

} // namespace

RecordingSession::RecordingSession(EngineCore& core, RecognitionStage& recognition)
    : m_core(core)
    , m_recognition(recognition)
    , m_audioDucking(core.soundServer)
    , m_audioCapture(core.soundServer)
{
    m_audioCapture.onInterrupted = std::bind_front(&RecordingSession::handleCaptureInterrupted, this);
}

bool RecordingSession::toggle(CaptureIntent intent)
{
    // Another shortcut leaves a running dictation or voice question alone, but an English
    // dictation is ended by any of them. While the last recording is finalizing, start merely
    // shows a notice, and the result is still true.
    if (m_phase == Phase::idle || m_phase == Phase::finalizing)
        start(intent);
    else if (m_dictation.intent == intent || m_dictation.intent == CaptureIntent::englishDictation)
        stop();
    else
        return false;
    return true;
}

// Starting

void RecordingSession::start(CaptureIntent intent)
{
    if (m_phase == Phase::finalizing) {
        const QString message = L10n::text("上一段仍在整理", "Previous recording is still processing");
        m_core.notices.show(RecordingHUD::Message{message}, 1.8s, message + "，请稍等");
    }
    if (m_phase != Phase::idle)
        return;

    m_phase = Phase::starting;
    // Replacing the whole dictation clears what an earlier attempt left behind, such as one whose
    // access check failed. A voice question is answered rather than inserted.
    m_dictation = {.intent = intent, .shouldInsert = intent != CaptureIntent::voiceQuestion};
    notify(onStartRequested);
    m_core.desktop.selection.focusedTextContext(
        m_pendingStart.guard(std::bind_front(&RecordingSession::continueStart, this)));
    m_core.cloud.checkServiceHealth();
}

void RecordingSession::continueStart(const FocusReading& reading)
{
    // Going back to idle first means that each early return below leaves the session ready for
    // another start. Only beginRecording moves it on to recording.
    m_phase = Phase::idle;
    if (!passesAccessList(reading))
        return;

    m_dictation.activeApp = reading.app;
    m_dictation.context = reading.context;
    m_dictation.mode = ProcessingSettings::load(m_core.store, reading.app).dictationMode();
    // This comes after the access check, so a refused application leaves the previous texts in
    // place.
    m_core.publisher.updateState([this](OrvelUIState& state) {
        state.activeApp = m_dictation.activeApp;
        state.mode = m_dictation.mode;
        forgetTexts(state);
    });

    if (!m_core.desktop.permissions.isGranted(OrvelPermissionKind::microphone))
        return askForMicrophone();

    m_pipeline = m_recognition.makeRecognitionPipeline(m_dictation);
    if (!m_pipeline) {
        m_core.publisher.markFailed("需要网络连接");
        return m_core.notices.show(RecordingHUD::NetworkUnavailable{}, 6s, "当前无网络连接，无法使用云端语音识别");
    }
    // The raw pointer serves only to identify the sender and is compared, not dereferenced.
    // Binding it before the start means that an early notice is not missed.
    m_pipeline->onDegradationNotice =
        std::bind_front(&RecordingSession::handleDegradationNotice, this, m_pipeline.get());
    m_pipeline->start();

    if (const auto started = startCapture(); !started) {
        cancelPipeline();
        return reportCaptureFailure(started.error());
    }
    beginRecording();
}

bool RecordingSession::passesAccessList(const FocusReading& reading)
{
    const DictationAccessDecision decision =
        m_core.store.loadAccessList().evaluateAccess(reading.app, reading.accessContext);
    if (decision == DictationAccessDecision::allowed)
        return true;
    // Any refusal other than that of a secure field is reported as the application being switched
    // off.
    const QString message =
        decision == DictationAccessDecision::blockedSecureField ? "密码输入框不启用听写" : "已在此应用停用听写";
    m_core.notices.show(RecordingHUD::Message{message}, 3.2s, message + "，可在 设置 → 应用 → 听写名单 中调整");
    return false;
}

void RecordingSession::askForMicrophone()
{
    // The refusal is told at once. An answer that confirms it would only tell it again; one that found a microphone
    // is news.
    m_core.desktop.permissions.requestMicrophoneAccess(m_lifetime.guard([this](bool granted) {
        if (granted)
            handleMicrophoneAccessResult(true);
    }));
    handleMicrophoneAccessResult(false);
}

void RecordingSession::handleMicrophoneAccessResult(bool granted)
{
    if (granted) {
        m_core.publisher.updateState([](OrvelUIState& state) {
            becomeIdle(state);
            state.lastError.reset();
        });
        m_core.notices.announce("麦克风已连接", 1.5s);
    } else {
        // The sound server has no input: there is no consent to ask for, only a microphone to plug in.
        const QString message = "未连接麦克风";
        m_core.publisher.markFailed(message);
        m_core.notices.show(RecordingHUD::PermissionRequired{OrvelPermissionKind::microphone}, 8s, message);
    }
}

std::expected<void, QString> RecordingSession::startCapture()
{
    m_audioCapture.preferredDeviceID = m_core.store.preferences().selectedMicrophoneID;
    auto* stream = dynamic_cast<RealtimeRecognitionPipeline*>(m_pipeline.get());
    // The samples are kept even while streaming, because a failed stream is followed by an upload
    // of the whole recording. For a batch pipeline the cast gives null and the audio is merely
    // collected.
    return m_audioCapture.start([this, stream](std::span<const float> samples) {
        m_recordedSamples.insert(m_recordedSamples.end(), samples.begin(), samples.end());
        if (stream)
            stream->appendSamples(samples);
        publishInputLevels(samples);
    });
}

void RecordingSession::reportCaptureFailure(const QString& error)
{
    engineLog("录音启动失败: {}", error);
    m_core.publisher.markFailed("录音启动失败", error);
    m_core.notices.show(RecordingHUD::MicrophoneUnavailable{}, 7s, "无法访问麦克风，请检查输入设备");
}

void RecordingSession::beginRecording()
{
    // Other audio is lowered only once the capture runs, so a failed start has nothing to restore.
    // endRecording is the counterpart.
    m_audioDucking.duck(m_core.store.preferences().muteAudioWhenDictating);
    m_phase = Phase::recording;
    m_startedAt = m_core.scheduler.now();
    m_nextStep = m_core.scheduler.after(durationWarning, [this] { handleDurationWarning(); });

    const ListeningTexts texts = listeningTexts(m_dictation.intent, m_core.store.loadGlobalShortcutChoices());
    m_core.notices.playCue(Cue::start);
    m_core.publisher.markRecording();
    m_core.notices.show(texts.hud, std::nullopt, texts.status);
}

void RecordingSession::abandonStart()
{
    // Revoking drops the focus reading that is still on its way, which would otherwise open the
    // microphone after the user had called it off.
    m_pendingStart.revoke();
    m_phase = Phase::idle;
}

// While recording

void RecordingSession::publishInputLevels(std::span<const float> samples)
{
    // This runs on the capture thread, so each level is posted to the scheduler instead of being
    // shown from here.
    for (const float level : inputLevels(samples))
        m_core.scheduler.post(m_lifetime.guard([this, level] { m_core.hud.updateLevel(level); }));
}

void RecordingSession::handleDegradationNotice(const SpeechRecognitionPipeline* sender, const QString& message)
{
    const OrvelRecordingState& published = m_core.publisher.state().recordingState;
    // There was nothing to switch to, and the user has just been told why.
    if (is<OrvelRecordingState::Failed>(published))
        return;
    // A pipeline already handed over no longer matches, so its late notice cannot mark a newer
    // recording as degraded. When idle, the message reaches the HUD unless that would cover the
    // progress of a text still being worked on.
    if (m_phase == Phase::recording && sender == m_pipeline.get()) {
        m_core.hud.showDegradedCaption();
        m_core.cloud.checkServiceHealth();
    } else if (isIdle() && !is<OrvelRecordingState::Transcribing>(published)
               && !is<OrvelRecordingState::Processing>(published)) {
        m_core.hud.showState(RecordingHUD::Message{message}, 2.4s);
    }
    m_core.publisher.reportStatus(message);
}

void RecordingSession::handleCaptureInterrupted(const QString& reason)
{
    if (m_phase != Phase::recording)
        return;
    // What was said so far is still worth its text; a microphone that failed at once is worth telling about.
    stop();
    // Being idle after the stop means that the recording was under 0.35 s and was discarded. The
    // failure is reported last, because discarding hides the HUD and resets the status.
    if (isIdle())
        reportCaptureFailure(reason);
}

void RecordingSession::handleDurationWarning()
{
    m_nextStep = m_core.scheduler.after(durationLimit - durationWarning, [this] { handleDurationLimit(); });
    m_core.publisher.reportStatus(L10n::text("录音将在 1 分钟内结束", "Recording ends within 1 minute"));
}

void RecordingSession::handleDurationLimit()
{
    // The stop takes the same slot as the other steps, so a user who stops or cancels within the
    // 0.2 s replaces or cancels it.
    m_nextStep = m_core.scheduler.after(stopDelayAfterLimit, [this] { stop(); });
    const RecordingHUD::Guidance notice{
        L10n::text("已达到 9 分钟上限", "9-minute limit reached"),
        L10n::text("正在自动收尾；完成后可开始新一段继续",
                   "Finishing automatically. Start a new recording after this one completes."),
    };
    m_core.notices.show(notice, std::nullopt, notice.title);
}

// Ending

void RecordingSession::stop()
{
    // A start that is abandoned leaves the phase idle, so the next check returns: there is no
    // audio to process yet.
    if (m_phase == Phase::starting)
        abandonStart();
    if (m_phase != Phase::recording)
        return;

    endRecording();
    // A recording of 0.3 s counts as an accidental tap and leaves no history entry, while one of
    // exactly 0.35 s goes on to recognition.
    if (m_dictation.duration < shortestRecording)
        return discardRecording();

    m_phase = Phase::finalizing;
    m_nextStep = m_core.scheduler.after(finalizationDelay, [this] { finalizeRecording(); });
    m_core.notices.playCue(Cue::stop);
    m_core.publisher.markRecordingEnded(
        [](OrvelUIState& state) { state.recordingState = OrvelRecordingState::Transcribing{}; });
    m_core.notices.show(RecordingHUD::Transcribing{}, std::nullopt, "正在整理语音文本");
}

void RecordingSession::cancel()
{
    if (m_phase == Phase::starting)
        abandonStart();
    // A recording that was handed over has left the session idle, so cancelling here no longer
    // reaches its recognition.
    if (isIdle())
        return;

    m_core.cloud.stopProcessingWatch();
    // When finalizing, stop has already done this. Doing it again would add the tail after the
    // stop to the duration.
    if (m_phase == Phase::recording)
        endRecording();
    const Dictation dictation = closeMicrophone();
    // The partial text has to be read before the pipeline is cancelled, as cancelling gives the
    // pipeline up.
    const QString partialText = m_pipeline->partialTranscripts().join("");
    cancelPipeline();

    // Any one sign of content is enough: 0.1 s with captured samples is kept, but a start without
    // samples or text is not. Only a kept one counts towards the recovery hint.
    const bool isWorthKeeping =
        dictation.duration >= shortestRecording || !dictation.samples.empty() || !partialText.isEmpty();
    if (isWorthKeeping)
        m_core.history.recordCancelledDictation(dictation, partialText);
    if (isWorthKeeping && noteCancellation())
        m_core.hud.showState(RecordingHUD::CancellationRecovery{}, 6s);
    else
        m_core.hud.showState(RecordingHUD::Message{"已取消"}, 1s);

    m_core.publisher.markRecordingEnded([](OrvelUIState& state) {
        becomeIdle(state);
        forgetTexts(state);
    });
    m_core.publisher.reportStatus("已取消本次听写");
}

void RecordingSession::endRecording()
{
    m_audioDucking.restore();
    m_core.hud.recordingEnded();
    // The duration ends at the stop, so the 0.2 s captured afterwards is in the samples but not in
    // this number.
    m_dictation.duration = m_core.scheduler.now() - m_startedAt;
}

Dictation RecordingSession::closeMicrophone()
{
    m_phase = Phase::idle;
    m_nextStep.cancel();
    // The capture must stop before the samples are taken, since its thread appends to them until
    // then. Both members are left empty for the next recording.
    m_audioCapture.stop();
    m_dictation.samples = std::exchange(m_recordedSamples, {});
    m_dictation.captureMetadata = m_audioCapture.currentMetadata();
    return std::exchange(m_dictation, {});
}

void RecordingSession::cancelPipeline()
{
    // Merely destroyed, a stream would tell the server that the application is going away.
    std::exchange(m_pipeline, nullptr)->cancel();
}

void RecordingSession::finalizeRecording()
{
    // The microphone is closed first, because the capture thread may still be feeding the pipeline
    // that is about to move away.
    Dictation dictation = closeMicrophone();
    m_recognition.finish(std::move(dictation), std::move(m_pipeline));
}

void RecordingSession::discardRecording()
{
    m_core.cloud.stopProcessingWatch();
    // The returned dictation is dropped on purpose, as a recording this short is neither
    // recognized nor kept.
    closeMicrophone();
    cancelPipeline();
    m_core.hud.hideHUD();
    m_core.publisher.markRecordingEnded(becomeIdle);
    m_core.publisher.reportStatus("就绪");
}

bool RecordingSession::noteCancellation()
{
    const Date now = m_core.scheduler.now();
    m_recentCancellations.push_back(now);
    // With a cancellation at 0 s, another at 600 s still counts both and returns true, while one
    // at 601 s finds the first expired and returns false.
    std::erase_if(m_recentCancellations, [now](Date date) { return now - date > cancellationWindow; });
    return m_recentCancellations.size() >= cancellationsForRecoveryHint;
}

} // namespace tavelin
