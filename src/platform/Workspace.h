// The applications on this desktop: which are running and installed, and handing things over to them.
#pragma once

#include "platform/ProcessID.h"

#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavelin {

struct Application {
    /// The same for a window, for the running list and for the application's file.
    std::optional<QString> bundleIdentifier;
    std::optional<QString> name;
    bool declaresTerminal = false; ///< It describes itself as a terminal emulator.

    bool operator==(const Application&) const = default;
};

struct RunningApplication {
    Application application;
    ProcessID process = unknownProcess;
    std::optional<QString> windowTitle;
    /// Tells the windows of one process apart while they are open, unlike their titles, which change; 0 for none.
    quint64 window = 0;
    /// The window is the desktop itself, its background and icons, where nothing takes text.
    bool isDesktop = false;
};

/// How a file chooser finds applications.
struct ApplicationFiles {
    QString folder;
    QString namePattern; ///< Such as "*.desktop".
};

enum class SystemSettingsPane {
    sound,
    network,
    microphone,
    accessibility,
    inputMonitoring,
    screenRecording,
    camera,
    bluetooth
};

/// Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    /// Nothing when no window has the focus.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    /// Those with an ordinary window, once for each process; panels, trays and services are left out.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    /// Brings the application to the front. False when it is not running.
    virtual bool activate(const QString& bundleIdentifier) = 0;
    /// Minimises the windows of every other application, and brings all minimised windows back.
    virtual void hideOtherApplications() = 0;
    virtual void unhideAllApplications() = 0;

    virtual ApplicationFiles applicationFiles() = 0;
    /// Nothing unless the file describes an application. One without a name is named after the file.
    virtual std::optional<Application> applicationAt(const QString& path) = 0;

    /// These three do not wait for the program; they are false when none could be started.
    virtual bool open(const QUrl& address) = 0;
    virtual bool openSettings(SystemSettingsPane pane) = 0;
    /// The program outlives this one.
    virtual bool launch(const QString& program, const QStringList& arguments) = 0;
};

} // namespace tavelin
