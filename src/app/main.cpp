#include "app/AppDelegate.h"
#include "app/LaunchRequest.h"
#include "app/SelfTest.h"
#include "app/TavelinApplication.h"
#include "base/EventLoopScheduler.h"
#include "base/Log.h"
#include "platform/BuildValues.h"
#include "platform/Folders.h"
#include "platform/linux/AllocatorTuning.h"
#include "platform/linux/CrashReporter.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tavelin {
namespace {

constexpr int usageError = 2;
constexpr int nobodyToHandOverTo = 75;

/// The scheduler's clock needs the application object, which the crash reporter precedes and outlives.
struct SystemClock final : Clock {
    Date now() const override { return Date::fromDateTime(QDateTime::currentDateTimeUtc()); }
};

/// Qt ends the process with `exit` from inside the event loop when the display goes away, as at a logout. Everything
/// that the loop serves is still alive then, and the static destructors of Qt's network module crashed on it: such an
/// exit ends the process at once instead, once what was logged is out.
int runEventLoop()
{
    static std::atomic<bool> looping = false;
    static const bool registered = std::atexit([] {
                                       if (looping) {
                                           std::fflush(nullptr);
                                           std::_Exit(EXIT_FAILURE);
                                       }
                                   })
        == 0;
    looping = registered;
    const int status = QApplication::exec();
    looping = false;
    return status;
}

int fail(const QString& reason, int status = EXIT_FAILURE)
{
    std::cerr << "tavelin: " << reason.toStdString() << '\n';
    return status;
}

bool hasDisplay()
{
    return !std::ranges::all_of(std::array{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                                qEnvironmentVariableIsEmpty);
}

bool isUnderTestHarness()
{
    return std::ranges::any_of(std::array{"XCTestConfigurationFilePath", "XCTestSessionIdentifier", "XCTestBundlePath"},
                               qEnvironmentVariableIsSet);
}

int launch(const BuildValues& build, const Folders& folders, CrashReporter* crashReporter)
{
    const TerminationSignals terminationSignals(AppDelegate::terminate);
    if (isUnderTestHarness())
        return QApplication::exec();

    EventLoopScheduler scheduler;
    if (const auto status = runSelfTest(build, scheduler))
        return *status;

    const QStringList arguments = QApplication::arguments().mid(1);
    const auto request = LaunchRequest::parse(arguments);
    if (!request)
        return fail(request.error(), usageError);

    SingleInstance instance;
    const auto role = instance.claim(arguments);
    if (!role)
        return fail(role.error());
    if (*role == SingleInstance::Role::handedOver)
        return EXIT_SUCCESS;
    // Set by a launcher that has no backend for this process, and will try again.
    if (qEnvironmentVariableIsSet("TAVELIN_HAND_OVER_ONLY"))
        return nobodyToHandOverTo;
    if (request->action == DockAction::quit)
        return EXIT_SUCCESS;

    AppDelegate delegate(scheduler, build, folders, crashReporter);
    instance.onLaunch = [&delegate](const QStringList& laterArguments) {
        if (const auto laterRequest = LaunchRequest::parse(laterArguments))
            delegate.handleLaterLaunch(*laterRequest);
    };
    delegate.applicationDidFinishLaunching(*request);
    return runEventLoop();
}

} // namespace
} // namespace tavelin

int main(int argc, char** argv)
{
    using namespace tavelin;

    returnLargeBlocksAtOnce();
    for (std::FILE* stream : {stdout, stderr})
        std::setvbuf(stream, nullptr, _IOLBF, 0);
    // A self-test's standard output is its report alone. Reading the information file and starting the crash reporter
    // may log before it runs, so the choice is made here.
    if (!isUnderTestHarness() && isSelfTestRequested(QProcessEnvironment::systemEnvironment()))
        Logger::useStandardError();

    const BuildValues build = BuildValues::load(QFileInfo("/proc/self/exe").canonicalFilePath());
    const Folders folders = Folders::ofCurrentUser();
    const SystemClock clock;
    const auto crashReporter = CrashReporter::startIfConfigured(build, folders, clock);

    if (!hasDisplay())
        return fail("there is no display: start it from an X11 desktop session");
    const TavelinApplication application(argc, argv);
    return launch(build, folders, crashReporter.get());
}
