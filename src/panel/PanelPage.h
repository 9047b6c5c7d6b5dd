// The pages of the control panel, and the panes of its settings page.
#pragma once

#include "base/Enum.h"

#include <QString>

#include <optional>

namespace tavelin {

enum class PanelPage { home, history, dictionary, settings, account };
constexpr auto rawValues(PanelPage)
{
    return std::array{"home", "history", "dictionary", "settings", "account"};
}

enum class SettingsPane { shortcuts, language, audio, app, help, about };
constexpr auto rawValues(SettingsPane)
{
    return std::array{"shortcuts", "language", "audio", "app", "help", "about"};
}

QString titleOf(PanelPage page);
QString titleOf(SettingsPane pane);

/// A page by its number, from 0 for home to 4 for account; nothing for any other number.
std::optional<PanelPage> panelPage(int rawValue);

/// The page that `ORVEL_PAGE` names exactly, else the home page.
PanelPage startPage();

} // namespace tavelin
