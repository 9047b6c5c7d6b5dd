/*
 * Constructs the application's services and hands them out in bundles. Members are initialised in
 * the order the struct declares them, whatever the order of the list here, and several take what
 * on() or forEngine() returns while the struct is still being built. So a member read by those two
 * must be declared before the one that receives the bundle.
 */
#include "app/AppServices.h"

#include "app/AppLog.h"
#include "model/L10n.h"
#include "platform/linux/CrashReporter.h"

namespace tavelin {
namespace {

/// The folder of an earlier installation moves into place only as long as nothing else has made ours.
AudioRecordingArchive openArchive(const Folders& folders)
{
    AudioRecordingArchive archive(folders);
    // A missing folder is logged and no more: the archive is returned either way, and start-up
    // goes on.
    if (const auto folder = archive.recordingsDirectory(); !folder)
        appLog("There is no folder for recordings: {}", folder.error());
    return archive;
}

} // namespace

// The watcher wraps m_network, so that member has to be declared first. Without a reporter
// m_watched is null and watched() falls back to the plain session.
AppURLSession::AppURLSession(Scheduler& scheduler, URLSessionConfiguration configuration, CrashReporter* crashReporter)
    : m_network(scheduler, configuration)
    , m_watched(crashReporter ? crashReporter->watch(m_network) : nullptr)
{
}

AppServices::AppServices(Scheduler& mainThread, const BuildValues& buildValues, const Folders& userFolders,
                         CrashReporter* crashReporter, Callback<> terminate)
    : scheduler(mainThread)
    , build(buildValues)
    , folders(userFolders)
    , launcher(qEnvironmentVariable("TAVELIN_LAUNCHER", build.executablePath))
    , archive(openArchive(folders))
    , sharedURLSession(scheduler, URLSessionConfiguration::shared(), crashReporter)
    , standardURLSession(scheduler, URLSessionConfiguration::standard(), crashReporter)
    , updater(standardURLSession.watched(), scheduler, build, folders, std::move(terminate))
{
    // The language comes from the store's preferences, so this waits until the store exists.
    L10n::setCurrentLocale(L10n::localeForInterfaceLanguage(store.preferences().interfaceLanguage));
    // Reports go through the unwatched session, so that sending them leaves no breadcrumbs of its
    // own.
    if (crashReporter)
        crashReporter->sendPendingReports(standardURLSession.unwatched());
}

// Reads dictation, the last member declared, so it may be called only once construction is
// complete.
PanelServices AppServices::forPanel()
{
    return {
        .scheduler = scheduler,
        .build = build,
        .store = store,
        .usage = usage,
        .dictation = dictation,
        .auth = auth,
        .sync = sync,
        .profile = profile,
        .quotaService = quota,
        .webSession = standardURLSession.watched(),
        .updater = updater,
        .sound = sound,
        .permissions = desktop.permissions,
        .selection = desktop.selection,
        .workspace = desktop.platform.workspace,
        .clipboard = desktop.platform.clipboard,
        .notifications = notifications,
        .network = network,
        .loginItem = loginItem,
        .fileDialogs = fileDialogs,
    };
}

BackendEnvironment AppServices::on(AppURLSession& session)
{
    return {store, session.watched(), build, scheduler};
}

EngineEnvironment AppServices::forEngine()
{
    return {
        .store = store,
        .usage = usage,
        .build = build,
        .scheduler = scheduler,
        .urlSession = sharedURLSession.watched(),
        .webSockets = webSockets,
        .soundServer = sound,
        .desktop = desktop,
        .llmClient = llmClient,
        .syncService = sync,
        .quotaService = quota,
        .sessionRefresher = auth,
        .speechSynthesizer = speechSynthesizer,
        .screenCapture = screenCapture,
        .textRecognizer = textRecognizer,
    };
}

} // namespace tavelin
