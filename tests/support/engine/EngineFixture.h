// The real engine, HUD and lower modules on a made-up desktop, microphone and network. Hold one or derive from it.
// Nobody is signed in, recognition streams, and the hints that come by themselves have had their moment.
#pragma once

#include "backend/QuotaService.h"
#include "backend/SyncService.h"
#include "engine/DictationController.h"
#include "hud/RecordingHUD.h"
#include "platform/BuildValues.h"
#include "support/backend/FakeLLMClient.h"
#include "support/backend/FakeSessionRefresher.h"
#include "support/common/FakeURLSession.h"
#include "support/desktop/FakeDesktop.h"
#include "support/model/StoreFixture.h"
#include "support/platform/FakeScreenServices.h"
#include "support/platform/FakeSoundServer.h"
#include "support/platform/FakeSpeechSynthesizer.h"
#include "support/platform/FakeWebSocketSession.h"

#include <optional>

namespace tavelin::test {

struct EngineFixture : StoreFixture {
    BuildValues build{.backendURL = "https://backend.tavelin.test",
                      .apiURL = "https://api.tavelin.test",
                      .publishableKey = "publishable-key"};
    FakeURLSession urlSession;
    FakeWebSocketSession webSockets;
    FakeSoundServer sound;
    FakeSpeechSynthesizer synthesizer;
    FakeScreenCapture screenCapture;
    FakeTextRecognizer textRecognizer;
    FakeDesktop desktop{scheduler};
    FakeLLMClient llm;
    FakeSessionRefresher sessionRefresher;
    BackendEnvironment backend{store, urlSession, build, scheduler};
    SyncService sync{backend, sessionRefresher};
    QuotaService quota{backend, sessionRefresher};
    /// Every status line so far, unless something else has taken over `onStatusChange`.
    QStringList statuses;
    /// Reset it to see what happens once the engine is gone.
    std::optional<DictationController> controller;

    EngineFixture();

    /// Replaces the controller, as the next run of the application does. The clock does not move.
    void launch();
    /// The same with other services, such as the real ones of a private desktop. They must outlive the fixture.
    void launchOn(Scheduler& time, DesktopServices& services, ScreenCapture& capture, TextRecognizer& recognizer);
    void prefer(const Callback<UserPreferences&>& change) { store.updatePreferences(change); }

    // The steps of a dictation

    void beginRecording(CaptureIntent intent = CaptureIntent::dictation);
    /// Sound and time pass together.
    void speak(Seconds duration);
    /// Stops, and waits until the recording has been handed to recognition.
    void endRecording();
    /// Those three, with one second of speech.
    void record(CaptureIntent intent = CaptureIntent::dictation);
    /// The server ends a stream, by default the latest, with this text.
    void finishStream(const QString& transcript, std::optional<std::size_t> connection = std::nullopt);
    /// Records, and has the stream recognise the transcript.
    void dictate(const QString& transcript, CaptureIntent intent = CaptureIntent::dictation);
    /// The oldest unanswered call of the language model, and likewise of a function; both throw when none comes.
    FakeLLMClient::Call& llmCall();
    FakeURLSession::Exchange& request(const QString& pathEnd);
    /// Lets a paste arrive in the editor.
    void finishPaste() { scheduler.advance(FakeDesktop::pasteOrCopyTime); }

    // The same for an engine launched on the event loop's time, for which they wait

    /// Records a second of speech, and leaves the stop to the caller.
    void recordInRealTime();
    /// Stops, and has the stream recognise the transcript as soon as it is told to finish.
    void stopInRealTime(const QString& transcript);

    // What can be seen

    const OrvelUIState& state() const { return controller->state(); }
    QString status() const { return statuses.value(statuses.size() - 1); }
    std::optional<HUDState> hudState() { return controller->hud().model.state(); }
    /// Nothing unless the HUD shows that case.
    template <class Case>
    std::optional<Case> shown()
    {
        const std::optional<HUDState> current = hudState();
        const Case* found = current ? std::get_if<Case>(&*current) : nullptr;
        return found ? std::optional(*found) : std::nullopt;
    }
    /// The text of the HUD's plain message; empty when it shows none.
    QString hudMessage() { return shown<RecordingHUD::Message>().value_or(RecordingHUD::Message{}).text; }
    /// Advances the clock until the HUD changes, and tells how long that took.
    Seconds timeUntilHUDChanges();
    /// Throws when the history is empty.
    DictationHistoryItem latestItem() const { return store.loadHistory().at(0); }
    /// Answers all that the sync service has to send, and gives the bodies that went to this table.
    QStringList syncedRows(const QString& table);
};

} // namespace tavelin::test
