/*
 * Builds the line at the bottom of the home page, with the version on the left and two links on
 * the right. The version and the first link do the same thing, opening the About pane; the update
 * link does so too and then starts a check.
 */
#include "pages/HomeFooter.h"

#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"
#include "update/Version.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

// mono decides more than the typeface: it also picks the fainter resting colour.
struct FooterQuietLinkFields {
    QString text;
    bool mono = false;
    bool underline = false;
    Callback<> action;
};

View FooterQuietLink(const FooterQuietLinkFields& link)
{
    // The colour is a closure over the button's state, so hovering recolours the text. It captures
    // by value because it is kept by the text after this function has returned.
    const auto label = [&](const ButtonState& state) -> View {
        const QColor resting = link.mono ? textTertiary : textSecondary;
        const Text text(link.text, link.mono ? monospaced(11) : footnote,
                        [state, resting] { return state.hovering() ? ink : resting; });
        // A rule of its own, because it is fainter than the letters.
        return link.underline ? text.overlay(Rectangle(outline).height(1).offset(0, -1), Align::bottom) : View(text);
    };
    return Button(label, link.action);
}

QString versionText(const BuildValues& build)
{
    return L10n::text("版本 v", "Version v") + displayedAppVersion(build);
}

} // namespace

View HomeFooter(ControlPanelViewModel& model)
{
    const auto openAbout = [&model] {
        // The pane is chosen before the page is switched, so that settings opens with About
        // already selected.
        model.selectSettingsPane(SettingsPane::about);
        model.selectPage(PanelPage::settings);
    };
    const auto checkForUpdates = [&model, openAbout] {
        // About comes first, so the user is already on that pane when the check begins.
        openAbout();
        model.updates.checkForUpdates();
    };
    const Row links{
        16,
        FooterQuietLink({.text = versionText(model.services.build), .mono = true, .action = openAbout})
            .tooltip(L10n::text("打开「设置 · 关于」", "Open Settings · About")),
        Spacer(),
        FooterQuietLink({.text = L10n::text("关于 Tavelin", "About Tavelin"), .underline = true, .action = openAbout}),
        FooterQuietLink(
            {.text = L10n::text("检查更新", "Check for Updates"), .underline = true, .action = checkForUpdates}),
    };
    return links.padding({.top = 16}).overlay(Hairline(), Align::top);
}

} // namespace tavelin
