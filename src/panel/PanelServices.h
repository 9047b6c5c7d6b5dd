// The running services that the control panel shows and drives. All of them outlive it.
#pragma once

namespace tavelin {

class AppUpdating;
class AuthService;
class Clipboard;
class DesktopNotifications;
class DictationController;
class FileDialogs;
class LoginItem;
class NetworkReachabilityMonitor;
class OrvelLocalStore;
class PermissionService;
class ProfileService;
class QuotaService;
class Scheduler;
class SelectionService;
class SoundServer;
class SyncService;
class URLSession;
class UsageTracker;
class Workspace;
struct BuildValues;

struct PanelServices {
    Scheduler& scheduler;
    const BuildValues& build;
    OrvelLocalStore& store;
    UsageTracker& usage;
    DictationController& dictation;

    AuthService& auth;
    SyncService& sync;
    ProfileService& profile;
    QuotaService& quotaService;
    URLSession& webSession; ///< For the web site's pages and the update manifest.
    AppUpdating& updater;

    SoundServer& sound;
    PermissionService& permissions;
    SelectionService& selection;
    Workspace& workspace;
    Clipboard& clipboard;
    DesktopNotifications& notifications;
    NetworkReachabilityMonitor& network;
    LoginItem& loginItem;
    FileDialogs& fileDialogs;
};

} // namespace tavelin
