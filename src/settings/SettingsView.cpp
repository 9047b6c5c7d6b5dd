#include "settings/SettingsView.h"

#include "pages/HelpView.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/AboutPane.h"
#include "settings/AppPane.h"
#include "settings/AudioPane.h"
#include "settings/LanguagePane.h"
#include "settings/SettingsParts.h"
#include "settings/ShortcutsPane.h"
#include "uikit/AccessibleState.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View paneTab(const QString& title, const Prop<bool>& isSelected, Callback<> select)
{
    const Text label(
        title,
        [=] {
            return FontToken{12.5, isSelected() ? QFont::Medium : QFont::Normal};
        },
        [=] { return isSelected() ? textPrimary : textSecondary; });
    const View capsule =
        label.fixedSize().padding(14, 6).card([=] { return isSelected() ? QBrush(surface) : QBrush(); },
                                              [=] { return inkTint(isSelected() ? 0.08 : 0); }, capsuleRadius);
    return announcingChecked(Button(capsule, std::move(select), {.radius = capsuleRadius}), isSelected);
}

View SettingsPaneTabs(const Prop<SettingsPane>& selected, const Callback<SettingsPane>& onSelect)
{
    const auto tab = [&](SettingsPane pane) {
        return paneTab(
            titleOf(pane), [=] { return selected() == pane; }, [=] { onSelect(pane); });
    };
    return Row{2, Each(allCases<SettingsPane>(), tab)}.padding(3).background(fillSubtle, capsuleRadius);
}

View paneView(ControlPanelViewModel& model, SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::shortcuts: return SettingsFixedContent(ShortcutsPane(model));
    case SettingsPane::language: return SettingsAdaptiveContent(LanguagePane(model));
    case SettingsPane::audio: return SettingsAdaptiveContent(AudioPane(model));
    case SettingsPane::app: return SettingsAdaptiveContent(AppPane(model));
    case SettingsPane::help: return SettingsAdaptiveContent(HelpView(model));
    case SettingsPane::about: return AboutPane(model);
    }
    return {};
}

} // namespace

View SettingsView(ControlPanelViewModel& model)
{
    const Column header{
        16,
        Align::leading,
        Text(titleOf(PanelPage::settings), {24, QFont::DemiBold}),
        SettingsPaneTabs(model.selectedSettingsPane, [&model](SettingsPane pane) { model.selectSettingsPane(pane); }),
    };
    const Column page{
        Align::leading,
        header.fillWidth(Align::topLeading).padding({.bottom = 16}),
        Keyed([&model] { return model.selectedSettingsPane(); },
              [&model](SettingsPane pane) { return paneView(model, pane); }),
    };
    return page.fill(Align::topLeading).padding({24, 40, 16, 40}).background(surface).onDisappear([&model] {
        model.microphone.stopMicrophoneTest(true);
    });
}

} // namespace tavelin
