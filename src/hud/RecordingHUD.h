// The floating capsule that tells what a dictation is doing. It never takes the keyboard focus.
#pragma once

#include "base/Scheduler.h"
#include "hud/RecordingHUDModel.h"

#include <QPoint>

#include <memory>

class QWidget;

namespace tavelin {

class HUDWindow;

/// From a `Listening` state until `recordingEnded`, the microphone is open, and the HUD says so: whatever would hide
/// it (a notice running out, its close button, `hideHUD`) brings `Listening` back instead.
class RecordingHUD : public HUDStates {
public:
    using State = HUDState;
    enum class OutsideClick { ignored, dismisses };

    explicit RecordingHUD(Scheduler& scheduler);
    ~RecordingHUD();

    RecordingHUDModel model;

    /// Without a display time the state stays until it is replaced or hidden.
    void showState(State state, std::optional<Seconds> displayTime = std::nullopt,
                   OutsideClick outsideClick = OutsideClick::ignored);
    /// Showing another state first calls it off.
    void scheduleHide(Seconds delay);
    void hideHUD();
    /// To be called whenever the microphone closes, before the state that follows. `Transcribing` implies it.
    void recordingEnded();

    void updateLevel(float level);
    void showDegradedCaption();
    /// A mouse button went down somewhere on the desktop.
    void noteMouseDown(QPoint globalPosition);

    QWidget& window();

    static QString tapAgainToInsertHint(const QString& label);
    static QString pressAgainToAnswerHint(const QString& label);
    static QString handsFreeTipHint(const QString& label);
    static QString askAfterDictationHint(const QString& label);
    static QString translateAfterDictationHint(const QString& label);
    /// The text did not arrive and is kept: `pasteLastKeys` paste it again, or else the user is told how to get some.
    static QString pasteRefusedMessage(const std::optional<QString>& pasteLastKeys);
    static QString learnedTermsNote(const QStringList& learnedTerms);
    static QString resultDetailText(const QStringList& learnedTerms, bool inserted);
    static QString cheatSheetDetail(const QString& shortcutDisplayName);
    static std::vector<ShortcutCoachingRow> shortcutCoachingRows(const QString& handsFreeLabel,
                                                                 const QString& voiceQuestionLabel,
                                                                 const QString& translateSelectionLabel);

private:
    void present(State state, OutsideClick outsideClick);

    Scheduler& m_scheduler;
    std::optional<Listening> m_openRecording;
    OutsideClick m_outsideClick = OutsideClick::ignored;
    Cancellable m_pendingHide;
    std::unique_ptr<HUDWindow> m_window;
};

} // namespace tavelin
