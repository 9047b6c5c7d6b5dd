// The real program with the local backend, in the private desktop. Derive a test from it, set the user up, and launch.
// The folder's Needs.cmake says `add_dependencies(${target} tavelin tavelin-backend)`.
#pragma once

#include "base/Callback.h"
#include "model/DictationHistoryItem.h"
#include "model/UserPreferences.h"
#include "platform/Folders.h"
#include "support/app/AppMenus.h"
#include "support/app/AppProcess.h"
#include "support/app/AppScreen.h"
#include "support/common/LocalBackend.h"

#include <optional>
#include <vector>

namespace tavelin::test {

class WholeProgram : public testing::Test {
protected:
    /// The user has finished the wizard, is signed out, reads English and wants no hints.
    /// Nothing of an earlier test is left on disk.
    explicit WholeProgram(const QStringList& backendOptions = {});
    /// Fails unless the program, when still running, quits in order.
    ~WholeProgram() override;

    Folders folders = Folders::ofCurrentUser();
    LocalBackend backend;
    QProcessEnvironment environment = backend.environment();
    std::optional<AppProcess> app;

    // Before a launch
    void setOnboardingCompleted(bool completed) const;
    void prefer(const Callback<UserPreferences&>& change) const;
    /// As scripts/package does: this version of the built program as a release in the folder, signed with the key.
    /// Further options are those of `tavelin-packager --help`.
    static void packageRelease(const QString& version, const QString& keyPath, const QString& folder,
                               const QStringList& options = {});

    /// Returns once the shortcuts listen and the first window is active. An earlier run is ended first.
    void launch(const QStringList& arguments = {}, const QString& program = programPath("tavelin"));
    /// A further launch, which must hand over and exit.
    void launchAgain(const QStringList& arguments = {}) const;
    void quit();
    /// By the window manager's own shortcut; returns once the program's window is no longer active.
    void closeFrontWindow() const;

    // Dictating
    /// Both tap Right Ctrl, and wait for the microphone to open or close.
    static void beginDictation();
    static void endDictation();
    static bool isMicrophoneOpen();
    /// Waits for the speakers to stand at a percentage such as "70%".
    [[nodiscard]] static bool volumeBecomes(const QByteArray& percentage);

    // What can be seen
    AppScreen screen() const { return AppScreen(app.value().id()); }
    AppMenus menus() const { return AppMenus(app.value().id()); }
    bool isInFront() const;
    /// These read what is on disk at this moment.
    UserPreferences preferences() const;
    std::vector<DictationHistoryItem> history() const;
    /// Waits until the newest item meets the condition.
    DictationHistoryItem awaitHistoryItem(const std::function<bool(const DictationHistoryItem&)>& condition) const;
};

} // namespace tavelin::test
