// The installed applications, as their `.desktop` files describe them. An application's identifier is the name of its
// file, so a window gets the same one by being traced to that file.
#pragma once

#include "platform/Workspace.h"

#include <QDateTime>

namespace tavelin {

struct DesktopEntry {
    QString id;
    QString name;
    QString windowClass;
    QString program; ///< Empty when the entry passes arguments of its own, as a shortcut to a page or a dialog does.
    bool isTerminal = false;
    bool isListed = true;

    /// Nothing unless the file describes an application.
    static std::optional<DesktopEntry> read(const QString& path);
    Application application() const { return {id, name, isTerminal}; }
};

/// What a window says about its application; any of them may be empty.
struct WindowIdentity {
    QString applicationID;
    QString instanceName;
    QString className;
};

class DesktopEntries {
public:
    /// Without a file, the application is known by its window class.
    Application applicationOf(const WindowIdentity& window);

private:
    void refresh();

    std::vector<DesktopEntry> m_entries;
    std::vector<QDateTime> m_folderTimes;
};

} // namespace tavelin
