/*
 * Keeps the single UI state and changes it through updateState, which applies a mutation, overlays
 * what must be current and hands the result to the state callback. The mark methods are presets
 * for the steps of a dictation or question, and they all take that path. markRecording and
 * markRecordingEnded also set a flag that updateState reads, so a late report from earlier work
 * cannot hide a newer recording. Status lines and transcripts bypass the state and go straight to
 * their callbacks.
 */
#include "engine/StatePublisher.h"

#include "base/Observed.h"
#include "base/Scheduler.h"
#include "desktop/DesktopServices.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "platform/SoundServer.h"

namespace tavelin {

// Environment and callbacks are kept by reference and must outlive the publisher. The constructing
// thread is taken as the main one, where updateState applies its mutations.
StatePublisher::StatePublisher(const EngineEnvironment& environment, const EngineCallbacks& callbacks)
    : m_environment(environment)
    , m_callbacks(callbacks)
{
    // The microphone counts as granted while an input is there, and nothing else would publish when the last one goes
    // or the first one comes while the user only looks: the sound server's news of it does, queued as bindings are.
    onChange(
        &m_bindings, [&sound = environment.soundServer] { return sound.hasInput(); },
        [this](bool) { updateState(nullptr); });
}

void StatePublisher::updateState(Callback<OrvelUIState&> mutation)
{
    if (std::this_thread::get_id() != m_mainThread) {
        m_environment.scheduler.post(
            m_lifetime.guard([this, mutation = std::move(mutation)] { updateState(mutation); }));
        return;
    }
    // The order matters: the mutation runs first, so the lines below override whatever it set for
    // the sign-in state, the permissions and, during a recording, the recording state. If
    // markProcessing arrives for an earlier dictation while a new recording runs, the texts change
    // but `Recording` stays.
    notify(std::move(mutation), m_state);
    if (m_isRecording)
        m_state.recordingState = OrvelRecordingState::Recording{};
    m_state.authState = m_environment.store.authState();
    if (auto missing = m_environment.desktop.permissions.missingRequiredPermissions(); missing.empty())
        m_state.permissionStatus = OrvelPermissionStatus::Complete{};
    else
        m_state.permissionStatus = OrvelPermissionStatus::Missing{std::move(missing)};
    reportState();
}

void StatePublisher::markRecording()
{
    m_isRecording = true;
    updateState(nullptr);
}

void StatePublisher::markRecordingEnded(Callback<OrvelUIState&> mutation)
{
    // Cleared before the update, or updateState would put `Recording` back over the state that the
    // mutation sets.
    m_isRecording = false;
    updateState(std::move(mutation));
}

void StatePublisher::markProcessing(const QString& transcript, const QString& processedText, RewriteMode mode)
{
    updateState([&](OrvelUIState& state) {
        state.transcript = transcript;
        state.processedText = processedText;
        state.mode = mode;
        state.recordingState = OrvelRecordingState::Processing{};
        state.lastError.reset();
    });
}

void StatePublisher::markAsking(const QString& transcript, const ActiveAppSnapshot& app)
{
    updateState([&](OrvelUIState& state) {
        state.activeApp = app;
        state.transcript = transcript;
        state.processedText.clear();
        state.recordingState = OrvelRecordingState::Processing{};
        state.lastError.reset();
    });
}

void StatePublisher::markResultDelivered(const QString& transcript, const QString& processedText, bool inserted,
                                         const std::optional<QString>& lastError)
{
    updateState([&](OrvelUIState& state) {
        state.transcript = transcript;
        state.processedText = processedText;
        if (inserted)
            state.recordingState = OrvelRecordingState::ResultInserted{};
        else
            state.recordingState = OrvelRecordingState::ResultReady{};
        // Assigned even when empty, so a success clears the error of an earlier attempt.
        state.lastError = lastError;
    });
}

void StatePublisher::markResultInserted()
{
    updateState([](OrvelUIState& state) { state.recordingState = OrvelRecordingState::ResultInserted{}; });
}

void StatePublisher::markResultReady()
{
    updateState([](OrvelUIState& state) { state.recordingState = OrvelRecordingState::ResultReady{}; });
}

void StatePublisher::markFailed(const QString& message, const std::optional<QString>& lastError)
{
    updateState([&](OrvelUIState& state) {
        state.recordingState = OrvelRecordingState::Failed{message};
        state.lastError = lastError.value_or(message);
    });
}

void StatePublisher::markTranslationTargetMissing()
{
    markFailed(L10n::text("未选择翻译目标", "No translation target selected"),
               L10n::text("先在设置里选择翻译目标语言，之后翻译快捷键和选中文本翻译会使用它",
                          "Choose a translation target in Settings first. Translation shortcuts and selected-text "
                          "translation will use it."));
}

void StatePublisher::reportStatus(const QString& status) const
{
    notify(m_callbacks.onStatusChange, status);
}

void StatePublisher::reportTranscript(const QString& text) const
{
    notify(m_callbacks.onTranscript, text);
}

// Skips the refresh in updateState, so the sign-in state and the permissions are those of the last
// publication.
void StatePublisher::reportState() const
{
    // A copy, because the handler may publish again.
    notify(m_callbacks.onStateChange, OrvelUIState(m_state));
}

} // namespace tavelin
