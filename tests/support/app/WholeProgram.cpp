/*
 * Drives the built program through a test as a user would: it prepares what is stored, starts the
 * process, taps keys, and reads back windows, microphone, volume and files. The constructor clears
 * the stored data and writes the starting settings, so a test adjusts those with prefer or
 * setOnboardingCompleted and then calls launch. From then on app holds the process, and quit,
 * isInFront and closeFrontWindow need it. Settings and history are read through storedValue from
 * the same folders the program uses, so a test sees what has been written, not what the program
 * holds in memory.
 */
#include "support/app/WholeProgram.h"

#include "base/Json.h"
#include "platform/FileUserDefaults.h"
#include "support/common/Programs.h"
#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

namespace tavelin::test {
namespace {

constexpr auto preferencesKey = "orvel.preferences";

// A key that is absent is decoded as empty bytes, and whatever fails to decode comes back as T{},
// so a caller cannot tell "never stored" from "unreadable".
template <class T>
T storedValue(const Folders& folders, const QString& key)
{
    return json::decode<T>(FileUserDefaults(folders).data(key).value_or(QByteArray())).value_or(T{});
}

} // namespace

WholeProgram::WholeProgram(const QStringList& backendOptions)
    : backend(backendOptions)
{
    // Must stay ahead of the removal. The backend member is already running here, and a throw
    // still destroys it, which ends its process.
    if (!qEnvironmentVariableIsSet("DESKTOP_DIR"))
        throw std::logic_error("outside the private desktop this would wipe the user's own data");
    for (const QString& folder : {folders.configuration, folders.applicationSupport})
        QDir(folder + "/Tavelin").removeRecursively();

    switchOnAccessibility();
    setOnboardingCompleted(true);
    prefer([](UserPreferences& stored) {
        stored.interfaceLanguage = "English";
        // A hint comes by the clock, and would take the place of whatever message a test has just raised.
        stored.desktopHUDHintsEnabled = false;
    });
}

// This body runs before the members are destroyed, so the program quits while its backend is still
// up. A test that never launched, or has quit already, skips this.
WholeProgram::~WholeProgram()
{
    if (app && app->isRunning())
        quit();
}

void WholeProgram::setOnboardingCompleted(bool completed) const
{
    EXPECT_TRUE(FileUserDefaults(folders).setBoolean("orvel.onboarding.completed", completed));
}

// Reads, changes and writes back the whole object, so successive calls add up instead of starting
// again from the defaults.
void WholeProgram::prefer(const Callback<UserPreferences&>& change) const
{
    UserPreferences changed = preferences();
    change(changed);
    EXPECT_TRUE(FileUserDefaults(folders).setData(preferencesKey, json::encode(changed)));
}

// Blocks until the packager ends and throws if it fails. The modules are looked up beside the
// program's folder: for build/bin/tavelin that is build/bin/../lib/tavelin.
void WholeProgram::packageRelease(const QString& version, const QString& keyPath, const QString& folder,
                                  const QStringList& options)
{
    outputOf(programPath("tavelin-packager"),
             QStringList{"--key", keyPath, "--program", programPath("tavelin"), "--modules",
                         QFileInfo(programPath("tavelin")).dir().filePath("../lib/tavelin"), "--resources",
                         repositoryPath("packaging"), "--output", folder, "--app-version", version}
                 + options);
}

// The earlier run must quit first, because emplace destroys its AppProcess. A failed ASSERT_TRUE
// returns from this function alone, so the calling test goes on unless it checks for the failure
// itself.
void WholeProgram::launch(const QStringList& arguments, const QString& program)
{
    if (app && app->isRunning())
        quit();
    ASSERT_TRUE(app.emplace(environment, arguments, program).prints("全局快捷键已启用"));
    ASSERT_TRUE(waitUntil([this] { return isInFront(); }));
}

// Uses a temporary AppProcess, so app still refers to the first run.
void WholeProgram::launchAgain(const QStringList& arguments) const
{
    EXPECT_EQ(AppProcess(environment, arguments).exitCode(), 0);
}

// Leaves app filled, which is why the other methods ask isRunning as well. Without an earlier
// launch, value() throws.
void WholeProgram::quit()
{
    app.value().sendSignal(SIGTERM);
    EXPECT_EQ(app.value().exitCode(), 0);
}

void WholeProgram::beginDictation()
{
    tapKeys({keycode::rightControl});
    ASSERT_TRUE(waitUntil(isMicrophoneOpen));
}

// The same key begins and ends, so the two calls must alternate. This waits for the microphone
// alone; use awaitHistoryItem for the resulting item.
void WholeProgram::endDictation()
{
    tapKeys({keycode::rightControl});
    ASSERT_TRUE(waitUntil([] { return !isMicrophoneOpen(); }));
}

bool WholeProgram::isMicrophoneOpen()
{
    // The virtual microphone records too, but is a module and no client.
    return runTool("pactl", {"list", "short", "source-outputs"}).contains("protocol-native");
}

// The leading space makes the number match whole: without it, "0%" would also be found in "70%".
bool WholeProgram::volumeBecomes(const QByteArray& percentage)
{
    return waitUntil([&] { return runTool("pactl", {"get-sink-volume", "speakers"}).contains(' ' + percentage); });
}

void WholeProgram::closeFrontWindow() const
{
    runTool("xdotool", {"key", "alt+F4"});
    ASSERT_TRUE(waitUntil([this] { return !isInFront(); }));
}

// Compares process ids, so any window of the program counts. When xdotool prints no number the
// result is 0, which is no running program's id.
bool WholeProgram::isInFront() const
{
    return runTool("xdotool", {"getactivewindow", "getwindowpid"}).trimmed().toLongLong() == app.value().id();
}

UserPreferences WholeProgram::preferences() const
{
    return storedValue<UserPreferences>(folders, preferencesKey);
}

std::vector<DictationHistoryItem> WholeProgram::history() const
{
    return storedValue<std::vector<DictationHistoryItem>>(folders, "orvel.history");
}

DictationHistoryItem
WholeProgram::awaitHistoryItem(const std::function<bool(const DictationHistoryItem&)>& condition) const
{
    std::vector<DictationHistoryItem> items;
    // Tests just the front item on each fresh read. On a timeout the test fails with the last list
    // read, and the caller still gets its front item, or a default one if the list is empty.
    EXPECT_TRUE(waitUntil([&] { return !(items = history()).empty() && condition(items.front()); }))
        << json::encode(items).toStdString();
    return items.empty() ? DictationHistoryItem{} : items.front();
}

} // namespace tavelin::test
