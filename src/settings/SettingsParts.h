// The building blocks that give every pane of the settings page the same look.
#pragma once

#include "uikit/View.h"

namespace tavelin {

constexpr double settingsColumnWidth = 680;
/// A scroll view cuts off whatever leaves it, so it reaches this far into the page's margins for rings and underlines.
constexpr double settingsScrollBleed = 4;

/// Fills the height and never scrolls: the pane must fit itself into it.
View SettingsFixedContent(const View& pane);
/// At its natural height, and scrolling when that is more than there is.
View SettingsAdaptiveContent(const View& pane);

struct SettingsPaneStackFields {
    QString title;
    QString subtitle;
    /// Above each section.
    Prop<double> spacing = 26;
    double titleSpacing = 6;
};
View SettingsPaneStack(const SettingsPaneStackFields& fields, const Views& sections);

/// The spacing is between the title and the first row.
View settingsSection(const QString& title, const Views& rows, const Prop<double>& spacing = 6);

struct SettingsRowFields {
    QString label;
    /// Empty for none.
    Prop<QString> hint;
    bool showsDivider = true;
    Prop<double> verticalPadding = 14;
};
View SettingsRow(const SettingsRowFields& fields, const View& control);

/// Rows whose control has no name but the label of its row.
View SettingsToggleRow(const SettingsRowFields& fields, Bound<bool> isOn);
View SettingsSelectRow(const SettingsRowFields& fields, Prop<QString> currentLabel,
                       std::function<std::vector<OrvelMenuItem>()> buildItems);

enum class AboutBadgeTone { accent, good, mute, bad };
View AboutBadge(const QString& text, AboutBadgeTone tone);

} // namespace tavelin
