// The tray icon, with its tooltip and its menu.
#pragma once

#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

namespace tavelin {

class ControlPanelViewModel;
class MenuActions;

struct StatusFlags {
    bool isRecording = false;
    bool hasPermissions = false;
    /// The microphone is all that is missing.
    bool lacksOnlyAMicrophone = false;
    bool isServiceReady = false;
};
QString statusItemTooltip(StatusFlags flags);

class StatusItem {
public:
    StatusItem(ControlPanelViewModel& model, MenuActions& actions);

    /// The icon appears as soon as the desktop has a tray.
    void show();
    /// In the current interface language.
    void buildStatusMenu();

    /// The tooltip follows the view model's state by itself; this is for what it cannot see change.
    void refreshStatusItem();

    const QSystemTrayIcon& icon() const { return m_icon; }

private:
    void menuWillOpen();
    void rebuildMicrophoneMenu();

    ControlPanelViewModel& m_model;
    MenuActions& m_actions;
    QMenu m_microphoneMenu;
    QMenu m_menu;
    QAction* m_updateItem = nullptr;
    QSystemTrayIcon m_icon;
};

} // namespace tavelin
