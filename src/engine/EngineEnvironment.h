// What the dictation engine works with, and how it reports back to its owners.
#pragma once

#include "base/Callback.h"

#include <QString>

namespace tavelin {

class LLMClient;
class OrvelLocalStore;
class QuotaService;
class Scheduler;
class ScreenCapture;
class SessionRefreshing;
class SoundServer;
class SpeechSynthesizer;
class SyncService;
class TextRecognizer;
class URLSession;
class UsageTracker;
class WebSocketSession;
struct BuildValues;
struct DesktopServices;
struct OrvelUIState;

/// All of it outlives the engine.
struct EngineEnvironment {
    OrvelLocalStore& store;
    UsageTracker& usage;
    const BuildValues& build;
    Scheduler& scheduler;
    URLSession& urlSession;
    WebSocketSession& webSockets;
    SoundServer& soundServer;
    DesktopServices& desktop;
    LLMClient& llmClient;
    SyncService& syncService;
    QuotaService& quotaService;
    SessionRefreshing& sessionRefresher;
    SpeechSynthesizer& speechSynthesizer;
    ScreenCapture& screenCapture;
    TextRecognizer& textRecognizer;
};

/// Each is looked up when it is needed, so it may be set at any time, or never.
struct EngineCallbacks {
    /// The status line of the control panel.
    Callback<const QString&> onStatusChange;
    Callback<const QString&> onTranscript;
    /// After every publication of the state, and when a history item has learned what became of its text.
    Callback<const OrvelUIState&> onStateChange;

    /// Buttons of the HUD.
    Callback<> onOpenHistory;
    Callback<> onOpenAccount;
    Callback<> onOpenSettings;
    Callback<> onRestartForUpdate;
};

} // namespace tavelin
