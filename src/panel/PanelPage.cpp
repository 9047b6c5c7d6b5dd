/*
 * Turns pages and panes into titles, and numbers or an environment variable into pages.
 */
#include "panel/PanelPage.h"

#include "model/L10n.h"

namespace tavelin {

QString titleOf(PanelPage page)
{
    // Indexed by the enum's value, so the order must match its declaration: `settings` is 3 and
    // gives the fourth title. A page added without a title makes `at` throw.
    constexpr std::array titles{"主页", "历史", "词典", "设置", "账户"};
    return L10n::localizedPhrase(titles.at(static_cast<std::size_t>(page)));
}

QString titleOf(SettingsPane pane)
{
    constexpr std::array titles{"快捷键", "语言", "音频", "应用", "帮助", "关于"};
    return L10n::localizedPhrase(titles.at(static_cast<std::size_t>(pane)));
}

std::optional<PanelPage> panelPage(int rawValue)
{
    if (rawValue < 0 || rawValue >= static_cast<int>(allCases<PanelPage>().size()))
        return std::nullopt;
    return static_cast<PanelPage>(rawValue);
}

PanelPage startPage()
{
    // An unset variable names no page, so it leads to the home page too.
    return fromRawValue<PanelPage>(qEnvironmentVariable("ORVEL_PAGE")).value_or(PanelPage::home);
}

} // namespace tavelin
