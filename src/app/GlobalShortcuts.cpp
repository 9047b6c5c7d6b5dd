/*
 * Checks the permissions and creates or destroys the hotkey service to match, with its events
 * wired to the dictation engine. The methods share m_hotkeyService, which is set only after the
 * event tap has started: null means that nothing is listening and that the next recheck may try
 * again. Problems are logged and notified at launch, while a recheck stays silent about them.
 */
#include "app/GlobalShortcuts.h"

#include "app/AppLog.h"
#include "desktop/FnUsagePreference.h"
#include "desktop/PermissionService.h"
#include "engine/DictationController.h"
#include "model/OrvelLocalStore.h"
#include "panel/ControlPanelViewModel.h"
#include "support/DesktopNotifications.h"

#include <QStringList>

#include <vector>

namespace tavelin {
namespace {

// A custom hands-free shortcut outranks the preset, so Fn is taken over only when the preset is fn
// and no custom one is set.
void applyFnUsageRule(const GlobalShortcutChoices& choices)
{
    if (choices.handsFree.preset == HandsFreeShortcutChoice::fn && !choices.handsFree.custom)
        takeOverFnUsagePreference();
    else
        restoreFnUsagePreference();
}

} // namespace

GlobalShortcuts::GlobalShortcuts(ControlPanelViewModel& model, Keyboard& keyboard)
    : m_model(model)
    , m_keyboard(keyboard)
{
}

void GlobalShortcuts::registerGlobalShortcuts(Occasion occasion)
{
    const PanelServices& services = m_model.services;
    applyFnUsageRule(services.store.loadGlobalShortcutChoices());

    std::vector<OrvelPermissionKind> missing = services.permissions.missingRequiredPermissions();
    // The shortcuts can listen without a microphone: with that alone missing the list ends up
    // empty and listening starts, while a missing inputMonitoring stays in it and stops them.
    std::erase(missing, OrvelPermissionKind::microphone);
    if (missing.empty()) {
        // A service that is already listening is left alone, so repeated rechecks do not fire
        // onStarted again.
        if (!m_hotkeyService)
            start(occasion);
        return;
    }

    m_hotkeyService.reset();
    if (occasion == Occasion::launch) {
        QStringList titles;
        for (const OrvelPermissionKind kind : missing)
            titles += titleOf(kind);
        appLog("需在系统设置授予权限: {}", titles.join("、"));
        services.notifications.post(missingPermissionsNotification(missing));
    }
}

void GlobalShortcuts::globalShortcutsChanged(const GlobalShortcutChoices& choices)
{
    applyFnUsageRule(choices);
    if (m_hotkeyService)
        m_hotkeyService->updateShortcuts(choices);
    // Starts a service if none was running. It applies the Fn rule again with the choices in the
    // store, so they must be saved before this method is called, or the old rule would come back.
    registerGlobalShortcuts(Occasion::recheck);
}

void GlobalShortcuts::start(Occasion occasion)
{
    auto service = makeHotkeyService();
    // On failure the service is destroyed when this method ends, and m_hotkeyService stays null.
    if (service->startEventTap()) {
        m_hotkeyService = std::move(service);
        m_model.statusMessage.set("全局快捷键已启用");
        if (occasion == Occasion::launch)
            appLog("全局快捷键已启用");
        notify(onStarted);
    } else if (occasion == Occasion::launch) {
        appLog("辅助功能/输入监控已授权,但全局快捷键监听启动失败");
        m_model.services.notifications.post(missingPermissionsNotification({OrvelPermissionKind::inputMonitoring}));
    }
}

std::unique_ptr<HotkeyService> GlobalShortcuts::makeHotkeyService() const
{
    const PanelServices& services = m_model.services;
    DictationController& engine = services.dictation;
    // The handlers hold the engine by reference, so it must outlive the service. They are set
    // before start() opens the event tap, so no event finds them missing.
    auto service =
        std::make_unique<HotkeyService>(services.scheduler, m_keyboard, services.store.loadGlobalShortcutChoices());
    service->onCancel = [&engine] { engine.cancelDictation(); };
    service->onHandsFreeToggle = [&engine] { engine.toggleHandsFreeDictation(); };
    service->onAskAnythingToggle = [&engine] { engine.toggleVoiceQuestion(); };
    service->onSpeakEnglishToggle = [&engine] { engine.toggleSpeakEnglish(); };
    service->onPasteLastResult = [&engine] { engine.pasteLastResult(); };
    service->onTranslateSelection = [&engine] { engine.startSelectedTextAction(SelectedTextAction::translate); };
    service->onScreenshotTranslate = [&engine] { engine.startScreenshotTranslate(); };
    service->onShortcutHoldCoaching = [&engine](const ShortcutCoachingNotice& notice) {
        engine.showShortcutCoaching(notice.shortcutDisplayName);
    };
    service->onShortcutHoldCoachingReleased = [&engine] { engine.endShortcutCoaching(); };
    service->onTypingActivity = [&engine] { engine.noteTypingActivity(); };
    return service;
}

} // namespace tavelin
