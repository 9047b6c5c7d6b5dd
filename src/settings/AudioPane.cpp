/*
 * Builds the sound page: the choice of microphone, the switch for interaction sounds, a link to
 * the system's sound settings, and the input test. The device row gets its label and menu from
 * functions that compare the available microphones with the stored choice, so both follow a device
 * that comes or goes. A choice in the menu goes to the model's microphone settings.
 */
#include "settings/AudioPane.h"

#include "desktop/MicrophoneTexts.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/InputTest.h"
#include "settings/PreferenceSwitch.h"
#include "settings/SettingsParts.h"
#include "uikit/Buttons.h"

#include <algorithm>

namespace tavelin {
namespace {

/// A microphone that is unplugged goes by the name under which it was chosen.
QString currentMicrophoneLabel(const ControlPanelViewModel& model)
{
    const UserPreferences& preferences = model.settings.preferences();
    const std::vector<AudioInputDevice>& devices = model.microphone.availableMicrophones();
    // The id decides, not the name. A device that is present shows its present name, even if
    // another was stored with the choice; if it is absent, the stored name is used, and with no
    // stored name the label says "System Default".
    if (const auto device = std::ranges::find(devices, preferences.selectedMicrophoneID, &AudioInputDevice::id);
        device != devices.end())
        return device->name;
    return preferences.selectedMicrophoneName.isEmpty() ? L10n::text("系统默认", "System Default")
                                                        : preferences.selectedMicrophoneName;
}

std::vector<OrvelMenuItem> microphoneMenuItems(ControlPanelViewModel& model)
{
    std::vector<OrvelMenuItem> items;
    // Only present devices are listed, so while the chosen one is unplugged the row still names
    // it, but no item is marked.
    for (const AudioInputDevice& device : model.microphone.availableMicrophones()) {
        // Comparing ids marks a single device even if two share a name. The action copies the
        // device, since the loop's reference may no longer hold when the item is picked.
        items.push_back({.title = device.name,
                         .isSelected = device.id == model.settings.preferences().selectedMicrophoneID,
                         .action = [&model, device] { model.microphone.selectMicrophone(device); }});
    }
    // Without this item the menu would open blank. Its action does nothing, so picking it leaves
    // the stored choice alone.
    if (items.empty())
        items.push_back({.title = L10n::text("没有可用的麦克风", "No microphones available"), .action = [] {}});
    return items;
}

Views microphoneRows(ControlPanelViewModel& model)
{
    return {
        SettingsSelectRow(
            {.label = L10n::text("设备", "Device"),
             .hint = L10n::text("切换后会用于听写、引导测试和历史记录。",
                                "Used for dictation, onboarding tests, and history after switching.")},
            [&model] { return currentMicrophoneLabel(model); }, [&model] { return microphoneMenuItems(model); }),
        SettingsToggleRow({.label = L10n::text("互动音效", "Interaction Sounds"),
                           .hint = L10n::text("录音开始和完成时播放轻提示音。",
                                              "Play subtle sounds when recording starts and finishes.")},
                          preferenceSwitch(model.settings, &UserPreferences::interactionSoundsEnabled,
                                           &PreferenceSettings::setInteractionSoundsEnabled)),
        SettingsRow({.label = L10n::text("系统声音设置", "System Sound Settings"),
                     // A link that opened nothing says why, rather than leave the user clicking.
                     .hint =
                         [&links = model.links] {
                             // The flag is read at every call, so the hint can change after a
                             // click on the link in this same row.
                             return soundSettingsHint(
                                 L10n::text("打开 Linux 声音输入设置。", "Open Linux sound input settings."),
                                 links.isSoundToolMissing());
                         },
                     .showsDivider = false},
                    QuietLink({.text = L10n::text("打开 →", "Open ->"),
                               .accent = true,
                               .action = [&model] { model.links.openSoundSettings(); }})),
    };
}

} // namespace

View AudioPane(ControlPanelViewModel& model)
{
    // The rows above are built once, while the input test keeps its own countdown and ends it when
    // its view goes away.
    return SettingsPaneStack(
        {.title = titleOf(SettingsPane::audio),
         .subtitle = L10n::text("选择麦克风，测试输入电平，并调整听写时的声音反馈。",
                                "Choose a microphone, test input level, and adjust dictation sound feedback.")},
        {
            settingsSection(L10n::localizedPhrase("麦克风"), microphoneRows(model)),
            settingsSection(L10n::text("输入测试", "Input Test"), {InputTest(model)}),
        });
}

} // namespace tavelin
