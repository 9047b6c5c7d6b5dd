// The one recording that can run at a time: from the checks before the microphone opens, through its limits, to its
// cancellation or its hand-over to recognition.
#pragma once

#include "audio/AudioCapture.h"
#include "audio/AudioDuckingController.h"
#include "audio/SpeechRecognitionPipeline.h"
#include "engine/Dictation.h"

#include <memory>
#include <vector>

namespace tavelin {

class RecognitionStage;
struct EngineCore;
struct FocusReading;

class RecordingSession {
public:
    enum class Phase {
        idle,
        starting, ///< The focused field is being read, which takes 0.3 s at worst. The microphone is still closed.
        recording,
        finalizing, ///< Stopped, but still capturing the end of the last word.
    };

    RecordingSession(EngineCore& core, RecognitionStage& recognition);

    Phase phase() const { return m_phase; }
    bool isIdle() const { return m_phase == Phase::idle; }

    void start(CaptureIntent intent);
    void stop();
    void cancel();
    /// Starts or stops. False, having done nothing, when the running recording is not one that this shortcut ends.
    bool toggle(CaptureIntent intent);

    Callback<> onStartRequested;

private:
    void continueStart(const FocusReading& reading);
    bool passesAccessList(const FocusReading& reading);
    void askForMicrophone();
    void handleMicrophoneAccessResult(bool granted);
    std::expected<void, QString> startCapture();
    void reportCaptureFailure(const QString& error);
    void beginRecording();
    void abandonStart();

    void publishInputLevels(std::span<const float> samples);
    void handleDegradationNotice(const SpeechRecognitionPipeline* sender, const QString& message);
    void handleCaptureInterrupted(const QString& reason);
    void handleDurationWarning();
    void handleDurationLimit();

    void endRecording();
    Dictation closeMicrophone();
    void cancelPipeline();
    void finalizeRecording();
    void discardRecording();
    /// Whether the user has now cancelled often enough to be offered help.
    bool noteCancellation();

    EngineCore& m_core;
    RecognitionStage& m_recognition;
    Phase m_phase = Phase::idle;
    Dictation m_dictation;
    Date m_startedAt;
    std::vector<Date> m_recentCancellations;
    /// The one step that is due next: the warning, the limit, the stop after it, or the hand-over.
    Cancellable m_nextStep;
    Lifetime m_pendingStart;
    Lifetime m_lifetime; // Never revoked, so that the capture thread may read it.
    AudioDuckingController m_audioDucking;

    // The capture thread uses these two while the capture runs, which is therefore the first to be destroyed.
    std::unique_ptr<SpeechRecognitionPipeline> m_pipeline;
    std::vector<float> m_recordedSamples;
    AudioCapture m_audioCapture;
};

} // namespace tavelin
