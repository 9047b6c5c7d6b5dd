/*
 * Tracks which state is shown, whether a recording is open, and when to hide. `showState` updates
 * the recording first, then presents, and sets a timer last, because presenting cancels the
 * pending one.
 */
#include "hud/RecordingHUD.h"

#include "base/Variant.h"
#include "hud/HUDView.h"
#include "hud/HUDWindow.h"

namespace tavelin {

RecordingHUD::RecordingHUD(Scheduler& scheduler)
    : m_scheduler(scheduler)
    , m_window(std::make_unique<HUDWindow>())
{
    model.onClose = [this] { hideHUD(); };
}

RecordingHUD::~RecordingHUD() = default;

void RecordingHUD::showState(State state, std::optional<Seconds> displayTime, OutsideClick outsideClick)
{
    if (const auto* listening = std::get_if<Listening>(&state)) {
        // Kept so that `hideHUD` can restore this caption. Other states except `Transcribing`
        // leave it in place.
        m_openRecording = *listening;
        model.isDegraded.set(false);
        model.level.set(0);
    } else if (is<Transcribing>(state)) {
        recordingEnded();
    }
    present(std::move(state), outsideClick);
    if (displayTime)
        scheduleHide(*displayTime);
}

void RecordingHUD::present(State state, OutsideClick outsideClick)
{
    m_pendingHide.cancel();
    m_outsideClick = outsideClick;
    // An equal state keeps its view, but by now the old timer is cancelled and the click rule
    // replaced.
    if (model.state() == state)
        return;
    model.state.set(state);
    m_window->present([this, state = std::move(state)] { return HUDView(state, model); });
}

void RecordingHUD::scheduleHide(Seconds delay)
{
    m_pendingHide = m_scheduler.after(delay, [this] { hideHUD(); });
}

void RecordingHUD::hideHUD()
{
    // A message timed at two seconds during a recording thus gives way to the controls, not to an
    // empty screen.
    if (m_openRecording)
        return present(*m_openRecording, OutsideClick::ignored);
    m_pendingHide.cancel();
    m_outsideClick = OutsideClick::ignored;
    model.state.set(std::nullopt);
    m_window->fadeOut();
}

void RecordingHUD::recordingEnded()
{
    m_openRecording.reset();
}

void RecordingHUD::updateLevel(float level)
{
    if (m_openRecording)
        model.level.set(level);
}

void RecordingHUD::showDegradedCaption()
{
    if (m_openRecording)
        model.isDegraded.set(true);
}

void RecordingHUD::noteMouseDown(QPoint globalPosition)
{
    // The geometry includes the shadow margins, so a click just beside the capsule counts as
    // inside.
    if (m_outsideClick == OutsideClick::dismisses && !m_window->geometry().contains(globalPosition))
        hideHUD();
}

QWidget& RecordingHUD::window()
{
    return *m_window;
}

} // namespace tavelin
