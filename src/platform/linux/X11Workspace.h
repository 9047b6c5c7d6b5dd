// The applications of an X11 desktop, as its window manager lists their windows. Only the X server is asked, never
// the applications, so a frozen one holds nothing up.
#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/X11Connection.h"

namespace tavelin {

class X11Workspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    bool activate(const QString& bundleIdentifier) override;
    void hideOtherApplications() override;
    void unhideAllApplications() override;

    ApplicationFiles applicationFiles() override;
    std::optional<Application> applicationAt(const QString& path) override;

    bool open(const QUrl& address) override;
    bool openSettings(SystemSettingsPane pane) override;
    bool launch(const QString& program, const QStringList& arguments) override;

private:
    /// Empty without a display.
    std::vector<X11ID> windowsIn(const QByteArray& rootProperty);
    std::vector<X11ID> ordinaryWindows();
    bool isDesktop(X11ID window);
    RunningApplication applicationOf(X11ID window);
    std::optional<QString> textOf(X11ID window, const QByteArray& propertyName);

    std::unique_ptr<X11Connection> m_connection; // Made on first use.
    DesktopEntries m_entries;
};

} // namespace tavelin
