#include "platform/linux/SettingsTools.h"

namespace tavelin {

namespace {

struct Tools {
    const char* desktop; ///< Null for programs that run on any.
    const char* sound;
    const char* network;
    const char* accessibility;
    const char* keyboard;
    const char* privacy;
    const char* bluetooth;
};

constexpr Tools toolTable[] = {
    {"GNOME", "gnome-control-center sound", "gnome-control-center network", "gnome-control-center universal-access",
     "gnome-control-center keyboard", "gnome-control-center privacy", "gnome-control-center bluetooth"},
    {"KDE", "systemsettings kcm_pulseaudio", "systemsettings kcm_networkmanagement", "systemsettings kcm_access",
     "systemsettings kcm_keyboard", "systemsettings", "systemsettings kcm_bluetooth"},
    {"X-Cinnamon", "cinnamon-settings sound", "cinnamon-settings network", "cinnamon-settings universal-access",
     "cinnamon-settings keyboard", "cinnamon-settings privacy", "blueberry"},
    {"MATE", "mate-volume-control", nullptr, "mate-at-properties", "mate-keyboard-properties", "mate-control-center"},
    {"XFCE", nullptr, nullptr, "xfce4-accessibility-settings", "xfce4-keyboard-settings", "xfce4-settings-manager"},
    {"LXQt", "pavucontrol-qt", nullptr, "lxqt-config", "lxqt-config-input", "lxqt-config"},
    {nullptr, "pavucontrol", "nm-connection-editor", nullptr, nullptr, nullptr, "blueman-manager"},
};

const char* commandOf(const Tools& tools, SystemSettingsPane pane)
{
    switch (pane) {
    case SystemSettingsPane::sound:
    case SystemSettingsPane::microphone: return tools.sound;
    case SystemSettingsPane::network: return tools.network;
    case SystemSettingsPane::accessibility: return tools.accessibility;
    case SystemSettingsPane::inputMonitoring: return tools.keyboard;
    case SystemSettingsPane::screenRecording:
    case SystemSettingsPane::camera: return tools.privacy;
    case SystemSettingsPane::bluetooth: return tools.bluetooth;
    }
    std::unreachable();
}

} // namespace

std::vector<QStringList> settingsCommands(SystemSettingsPane pane, const QString& desktop)
{
    const QStringList desktopNames = desktop.split(':');
    std::vector<QStringList> commands;
    for (const Tools& tools : toolTable) {
        const char* command = commandOf(tools, pane);
        if (command && (!tools.desktop || desktopNames.contains(QString(tools.desktop), Qt::CaseInsensitive)))
            commands.push_back(QString(command).split(' '));
    }
    return commands;
}

} // namespace tavelin
