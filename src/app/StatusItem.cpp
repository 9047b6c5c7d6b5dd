/*
 * Shows the tray icon and keeps its tooltip and menu in step with the application. The constructor
 * connects the signals, and show fills the menu before it hands it to the icon. Each opening of
 * the menu then passes through menuWillOpen, which renews what may have changed since: the
 * microphones, the update item and the tooltip. buildStatusMenu must have run before that, because
 * it sets the m_updateItem that menuWillOpen writes to. The remaining items keep their language
 * until the menu is built again.
 */
#include "app/StatusItem.h"

#include "app/AppIcons.h"
#include "app/MenuActions.h"
#include "app/MenuItems.h"
#include "app/TavelinApplication.h"
#include "app/VersionText.h"
#include "audio/AudioCapture.h"
#include "base/Format.h"
#include "base/Observed.h"
#include "base/Variant.h"
#include "engine/DictationController.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "panel/ControlPanelViewModel.h"

#include <QCursor>

namespace tavelin {

// The first matching case wins, so a recording hides any missing permission. The microphone case
// must precede the general one: hasPermissions is false there too, and the user would be told to
// complete permissions when a device is what is needed. The last text is reached only with all
// permissions granted and the service not ready.
QString statusItemTooltip(StatusFlags flags)
{
    if (flags.isRecording) {
        return L10n::text("Tavelin · 正在录音，再次轻点 Fn 或点击完成",
                          "Tavelin · Recording. Tap Fn again or click Done.");
    }
    if (flags.lacksOnlyAMicrophone)
        return L10n::text("Tavelin · 未连接麦克风，接上后即可听写",
                          "Tavelin · No microphone connected. Plug one in to dictate.");
    if (!flags.hasPermissions)
        return L10n::text("Tavelin · 需要补全权限后开始听写", "Tavelin · Complete permissions to start dictation");
    if (flags.isServiceReady)
        return L10n::text("Tavelin · 轻点 Fn 在任意输入框说话", "Tavelin · Tap Fn to speak in any text field");
    return L10n::text("Tavelin · 正在检查云端语音服务", "Tavelin · Checking cloud speech service");
}

StatusItem::StatusItem(ControlPanelViewModel& model, MenuActions& actions)
    : m_model(model)
    , m_actions(actions)
{
    m_menu.setAccessibleName("Tavelin");
    // QMenu hides the tooltips of its items by default, and the microphones show their details in
    // them.
    m_microphoneMenu.setToolTipsVisible(true);
    TavelinApplication::keepOpenWhileInactive(m_menu);
    TavelinApplication::keepOpenWhileInactive(m_microphoneMenu);
    // The icon is the context object. As the last member it is destroyed first, which ends this
    // connection before the menus go.
    QObject::connect(&m_menu, &QMenu::aboutToShow, &m_icon, [this] { menuWillOpen(); });
    // A tray opens the menu for the right button only.
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_menu, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a plain click. Opening the menu by popup also emits aboutToShow, so it is
        // renewed just as for the right button.
        if (reason == QSystemTrayIcon::Trigger)
            m_menu.popup(QCursor::pos());
    });
    observe(&m_icon, [this] { refreshStatusItem(); });
}

void StatusItem::show()
{
    buildStatusMenu();
    m_icon.setIcon(trayIcon());
    m_icon.setContextMenu(&m_menu);
    m_icon.show();
}

void StatusItem::buildStatusMenu()
{
    // Clearing deletes the items that the menu owns, m_updateItem among them, so that pointer must
    // be set again below. The microphone submenu is a member of this class; it survives and is
    // added anew.
    m_menu.clear();
    addItem(m_menu, L10n::text("反馈意见", "Send Feedback"), [this] { m_actions.support.openFeedback(); });
    addItem(m_menu, L10n::text("打开 Tavelin 主页", "Open Tavelin Home"), [this] { m_actions.showControlPanel(); });
    m_menu.addSeparator();
    addItem(m_menu, L10n::text("设置...", "Settings..."), "Ctrl+,", [this] { m_actions.showSettings(); });
    m_microphoneMenu.setTitle(L10n::text("选择麦克风", "Choose Microphone"));
    m_menu.addMenu(&m_microphoneMenu);
    m_menu.addSeparator();
    addItem(m_menu, L10n::text("将词汇添加到词典", "Add Term to Dictionary"),
            [this] { m_actions.dictionary.addSelectionToDictionary(); });
    m_menu.addSeparator();
    // Disabled, so it serves as a label and its empty callback is not triggered.
    addItem(m_menu, versionItemText(m_model.services.build), nullptr)->setEnabled(false);
    m_updateItem =
        addItem(m_menu, m_model.updates.updateStatus().menuTitle(), [this] { m_actions.runUpdateMenuAction(); });
    m_menu.addSeparator();
    addItem(m_menu, L10n::text("退出 Tavelin", "Quit Tavelin"), "Ctrl+Q", [this] { m_actions.quit(); });
    // A tray that draws the menu itself would take an empty submenu for a plain item.
    rebuildMicrophoneMenu();
}

void StatusItem::menuWillOpen()
{
    rebuildMicrophoneMenu();
    const UpdateStatusViewState& update = m_model.updates.updateStatus();
    // setText bypasses addItem, so the ampersands must be doubled here again: "A & B" has to
    // become "A && B" to be shown as written.
    m_updateItem->setText(menuText(update.menuTitle()));
    m_updateItem->setEnabled(!is<UpdateStatusViewState::Checking>(update));
    refreshStatusItem();
}

void StatusItem::rebuildMicrophoneMenu()
{
    // One copy of the preferences serves the whole rebuild, so the list and the check mark rest on
    // the same state.
    const UserPreferences preferences = m_model.services.store.preferences();
    m_microphoneMenu.clear();
    for (const AudioInputDevice& device :
         AudioCapture::availableInputDevices(m_model.services.sound, preferences.selectedMicrophoneName)) {
        // The device is captured by value, since the item outlives the loop and its list.
        QAction* item = addItem(m_microphoneMenu, device.name, [this, device] { m_actions.selectMicrophone(device); });
        item->setCheckable(true);
        // The mark goes by ID, so no item is checked when the selected device is not in the list.
        item->setChecked(device.id == preferences.selectedMicrophoneID);
        // A tooltip has no plain-text mode.
        item->setToolTip(format("<nobr>{}</nobr>", device.detail.toHtmlEscaped()));
    }
    m_microphoneMenu.addSeparator();
    addItem(m_microphoneMenu, L10n::text("打开声音设置", "Open Sound Settings"),
            [this] { m_actions.openSoundSettings(); });
}

void StatusItem::refreshStatusItem()
{
    const OrvelUIState& state = m_model.state();
    const QString tooltip = withPlatformKeyNames(statusItemTooltip({
        .isRecording = m_model.services.dictation.isRecording(),
        .hasPermissions = state.permissionStatus.missingKinds().empty(),
        .lacksOnlyAMicrophone = state.permissionStatus.lacksOnlyTheMicrophone(),
        .isServiceReady = is<OrvelModelStatus::Ready>(state.modelStatus),
    }));
    // The tray is left alone when the text is the same, as refreshes also come from changes that
    // do not affect it.
    if (tooltip != m_icon.toolTip())
        m_icon.setToolTip(tooltip);
}

} // namespace tavelin
