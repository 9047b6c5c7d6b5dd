// Every service of the running application, made once. Each stands on those above it, and is destroyed before them.
#pragma once

#include "backend/AuthService.h"
#include "backend/ProfileService.h"
#include "backend/QuotaService.h"
#include "backend/SupabaseLLMClient.h"
#include "backend/SyncService.h"
#include "desktop/DesktopServices.h"
#include "engine/DictationController.h"
#include "model/AudioRecordingArchive.h"
#include "model/OrvelLocalStore.h"
#include "model/UsageTracker.h"
#include "panel/PanelServices.h"
#include "panel/WidgetFileDialogs.h"
#include "platform/BuildValues.h"
#include "platform/FileUserDefaults.h"
#include "platform/Folders.h"
#include "platform/NetworkURLSession.h"
#include "platform/NetworkWebSocketSession.h"
#include "platform/linux/AutostartLoginItem.h"
#include "platform/linux/DBusNotificationCenter.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/PulseSoundServer.h"
#include "platform/linux/RouteMonitor.h"
#include "platform/linux/SecretServiceKeychain.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/X11ScreenCapture.h"
#include "support/DesktopNotifications.h"
#include "update/LiveAppUpdating.h"

#include <memory>

namespace tavelin {

class CrashReporter;

/// A network session whose requests leave breadcrumbs with the crash reporter, when there is one.
class AppURLSession {
public:
    AppURLSession(Scheduler& scheduler, URLSessionConfiguration configuration, CrashReporter* crashReporter);

    URLSession& watched() { return m_watched ? *m_watched : m_network; }
    URLSession& unwatched() { return m_network; }

private:
    NetworkURLSession m_network;
    std::unique_ptr<URLSession> m_watched;
};

struct AppServices {
    /// Also makes the stored interface language the current one. `terminate` quits the application in its normal way.
    AppServices(Scheduler& mainThread, const BuildValues& buildValues, const Folders& userFolders,
                CrashReporter* crashReporter, Callback<> terminate);

    PanelServices forPanel();

    Scheduler& scheduler;
    const BuildValues& build;
    const Folders& folders;
    /// The program by which the desktop starts this copy: the executable, unless `TAVELIN_LAUNCHER` names a wrapper.
    QString launcher;

    FileUserDefaults defaults{folders};
    SecretServiceKeychain keychain{scheduler};
    AudioRecordingArchive archive;
    OrvelLocalStore store{defaults, keychain, archive, scheduler};
    UsageTracker usage{defaults, scheduler};

    PulseSoundServer sound{scheduler};
    LinuxDesktop system{scheduler, sound};
    DesktopServices desktop{scheduler, system.platform()};
    EspeakSynthesizer speechSynthesizer;
    X11ScreenCapture screenCapture;
    TesseractTextRecognizer textRecognizer;
    DBusNotificationCenter notificationCenter;
    DesktopNotifications notifications{scheduler, notificationCenter, desktop.permissions};
    RouteMonitor network;
    AutostartLoginItem loginItem{folders, launcher};
    WidgetFileDialogs fileDialogs;

    AppURLSession sharedURLSession;
    AppURLSession standardURLSession;
    NetworkWebSocketSession webSockets{scheduler};
    AuthService auth{on(sharedURLSession), [this](const QUrl& page) { desktop.platform.workspace.open(page); }};
    SyncService sync{on(sharedURLSession), auth};
    SupabaseLLMClient llmClient{on(sharedURLSession)};
    ProfileService profile{on(standardURLSession)};
    QuotaService quota{on(standardURLSession), auth};
    LiveAppUpdating updater;

    DictationController dictation{forEngine()};

private:
    BackendEnvironment on(AppURLSession& session);
    EngineEnvironment forEngine();
};

} // namespace tavelin
