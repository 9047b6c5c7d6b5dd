/*
 * Builds the page for startup behaviour, dictation access and permissions. Behaviour rows are
 * switches bound to single preferences, and the access list comes from AccessListEditor().
 * Permission rows all end in permissionRow(), which shows either a check mark or a button that
 * requests the permission. The required kinds get there through requiredPermissionRow() and the
 * list of missing kinds, screen recording through a snapshot of its own.
 */
#include "settings/AppPane.h"

#include "desktop/MicrophoneTexts.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/AccessListEditor.h"
#include "settings/PreferenceSwitch.h"
#include "settings/SettingsParts.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"

#include <algorithm>

namespace tavelin {
namespace {

using namespace DesignTokens;

Views behaviorRows(PreferenceSettings& settings)
{
    // The last row of a section turns its divider off, so a row added after it must take over that
    // setting.
    return {
        SettingsToggleRow(
            {.label = L10n::text("登录时启动", "Launch at Login")},
            preferenceSwitch(settings, &UserPreferences::launchAtLogin, &PreferenceSettings::setLaunchAtLogin)),
        SettingsToggleRow({.label = L10n::text("听写时压低其它应用音量", "Lower Other Apps During Dictation")},
                          preferenceSwitch(settings, &UserPreferences::muteAudioWhenDictating,
                                           &PreferenceSettings::setMuteAudioWhenDictating)),
        SettingsToggleRow(
            {.label = L10n::text("完成后显示桌面提示", "Show Desktop Hints After Completion"), .showsDivider = false},
            preferenceSwitch(settings, &UserPreferences::desktopHUDHintsEnabled,
                             &PreferenceSettings::setDesktopHUDHintsEnabled)),
    };
}

/// The words of a permission row. The microphone's differ, for here it is connected rather than granted.
struct PermissionRowTexts {
    // These defaults serve the rows that pass no texts. The microphone row replaces them and also
    // sets the note beside the button.
    QString granted = L10n::text("已授权", "Allowed");
    QString request = L10n::text("授权", "Allow");
    /// Beside the button; none when empty.
    QString missing;
};

View permissionRow(const SettingsRowFields& fields, Prop<bool> isGranted, const Callback<>& request,
                   const PermissionRowTexts& texts = {})
{
    // Both builders copy what they show: they may run after this function has returned, and the
    // texts can be a temporary made from the default argument.
    const auto allowed = [granted = texts.granted] {
        return Row{6, PermissionCheckMark(), Text(granted, caption, textTertiary)};
    };
    // Several rows can show the same word on their button, so the accessible name joins it to the
    // row's label.
    const auto allowButton = [request, texts, permission = fields.label] {
        const View button =
            OutlineButton({.title = texts.request, .action = request}).accessibleName(texts.request + " " + permission);
        // Both branches of the conditional need one type, hence the explicit View around the Row.
        return texts.missing.isEmpty() ? button : View(Row{10, Text(texts.missing, caption, textTertiary), button});
    };
    return SettingsRow(fields, If(std::move(isGranted), allowed, allowButton));
}

bool isMissing(const ControlPanelViewModel& model, OrvelPermissionKind kind)
{
    // Only kinds reported as missing count. One that the status does not mention is taken as
    // granted, and its row shows the check mark.
    return std::ranges::count(model.state().permissionStatus.missingKinds(), kind) > 0;
}

View requiredPermissionRow(ControlPanelViewModel& model, OrvelPermissionKind kind, Prop<QString> hint,
                           const PermissionRowTexts& texts = {})
{
    // The grant is passed as a function, so the row asks the model's state again instead of
    // keeping the answer from when it was built.
    return permissionRow(
        {.label = titleOf(kind), .hint = std::move(hint)}, [&model, kind] { return !isMissing(model, kind); },
        [&model, kind] { model.permissions.requestPermission(kind); }, texts);
}

/// Nobody grants the microphone here: the row says whether one is connected, and its button opens the sound settings.
View microphoneRow(ControlPanelViewModel& model)
{
    // The note on a sound tool that would not open is advice for plugging a microphone in: none once one is there.
    const auto hint = [&model] {
        return soundSettingsHint(L10n::text("说话时录入声音。", "Record audio while you speak."),
                                 model.permissions.isSoundToolMissing()
                                     && isMissing(model, OrvelPermissionKind::microphone));
    };
    return requiredPermissionRow(
        model, OrvelPermissionKind::microphone, hint,
        {.granted = microphoneConnectedText(), .request = soundSettingsTitle(), .missing = noMicrophoneText()});
}

View screenRecordingRow(PermissionSettings& permissions)
{
    // Being static, the kind can be used in both functions below without a capture, even where
    // find() takes it by reference.
    static constexpr auto kind = OrvelAdvancedPermissionKind::screenRecording;
    const QString hint =
        L10n::text("截屏翻译需要；授权后可能需重开应用才生效。",
                   "Required for screenshot translation; reopening the app may be needed after allowing it.");
    return permissionRow(
        {.label = titleOf(kind), .hint = hint, .showsDivider = false},
        [&permissions] {
            const AdvancedPermissionSnapshot& snapshot = permissions.advancedPermissionSnapshot();
            // Here an absent entry means not granted, the reverse of isMissing(). The row thus
            // shows its button until the snapshot holds the kind with the value true.
            const auto entry = snapshot.find(kind);
            return entry != snapshot.end() && entry->second;
        },
        [&permissions] { permissions.requestAdvancedPermission(kind); });
}

Views permissionRows(ControlPanelViewModel& model)
{
    // The first three kinds are looked up among the missing ones. Screen recording has another
    // kind type and request call, and it stands last because its row has no divider.
    return {
        microphoneRow(model),
        requiredPermissionRow(
            model, OrvelPermissionKind::accessibility,
            L10n::text("把整理后的文字插入到当前光标处。", "Insert organized text at the current cursor.")),
        requiredPermissionRow(model, OrvelPermissionKind::inputMonitoring,
                              L10n::text("监听全局快捷键。", "Listen for global shortcuts.")),
        screenRecordingRow(model.permissions),
    };
}

} // namespace

View AppPane(ControlPanelViewModel& model)
{
    // The access editor brings its own column of rows, so it goes into its section as a single
    // view.
    return SettingsPaneStack({.title = titleOf(SettingsPane::app),
                              .subtitle = L10n::text("管理启动行为、权限和通知提示。",
                                                     "Manage startup behavior, permissions, and notifications.")},
                             {
                                 settingsSection(L10n::text("行为", "Behavior"), behaviorRows(model.settings)),
                                 settingsSection(L10n::text("听写名单", "Dictation Access"), {AccessListEditor(model)}),
                                 settingsSection(L10n::text("权限", "Permissions"), permissionRows(model)),
                             });
}

} // namespace tavelin
