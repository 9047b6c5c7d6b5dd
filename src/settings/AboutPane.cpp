/*
 * Builds the about page as one column: logo, names and version, then the update section, the
 * switch for daily checks and the footer links. Each part reads the build values, settings or
 * services of the ControlPanelViewModel passed to AboutPane(). The switch and links keep
 * references into that model, so it must outlive the view.
 */
#include "settings/AboutPane.h"

#include "base/Format.h"
#include "base/Scheduler.h"
#include "base/SystemLocale.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "settings/PreferenceSwitch.h"
#include "settings/SettingsParts.h"
#include "settings/UpdateSection.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"
#include "uikit/TavelinMark.h"
#include "update/Version.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View header(const BuildValues& build)
{
    const Row names{
        9,
        Align::baseline,
        Text("Tavelin", {21, QFont::Medium}).tracking(-0.2),
        Text("塔维林", {13}, textTertiary).tracking(2),
    };
    return Column{
        TavelinMark::Logo(76),
        names.padding({.top = 18}),
        Text(aboutVersionText(build), monospaced(11), textTertiary).tracking(0.4).padding({.top = 7}),
    };
}

View automaticChecksRow(PreferenceSettings& settings)
{
    // The toggle has no words of its own, so the visible label also serves as its accessible name.
    const QString label = L10n::text("每天自动检查更新", "Check for updates daily");
    const View toggle = MinimalToggle(preferenceSwitch(settings, &UserPreferences::automaticUpdateChecksEnabled,
                                                       &PreferenceSettings::setAutomaticUpdateChecksEnabled));
    return Row{9, Text(label, {12}, textSecondary), toggle.accessibleName(label)}.padding({.bottom = 18});
}

View footer(ControlPanelViewModel& model)
{
    // The page function is only stored here and is called with the build values when the link is
    // clicked.
    const auto link = [&model](const QString& text, auto page) {
        return QuietLink(
            {.text = text, .action = [&model, page] { model.links.presentExternalLink(page(model.services.build)); }});
    };
    // The year is read from the scheduler's clock once, as the footer is built, and does not
    // change while that view stays open.
    const QString year = formatDate(model.services.scheduler.now(), systemLocale(), "y");
    const Row links{
        18,
        link(L10n::text("发布说明", "Release Notes"), ExternalWebLink::releaseNotes),
        link(L10n::text("使用条款", "Terms of Service"), ExternalWebLink::terms),
        link(L10n::text("隐私政策", "Privacy Policy"), ExternalWebLink::privacy),
        Spacer(12),
        Text(format("© {} Tavelin", year), footnote, textTertiary).lineLimit(1),
    };
    return Column{Hairline(), links.padding({.top = 14})};
}

View AboutPaneContent(ControlPanelViewModel& model)
{
    return Column{
        Spacer(16),
        header(model.services.build),
        UpdateSection(model).padding({.top = 30}),
        Spacer(24),
        Spacer(),
        automaticChecksRow(model.settings),
        footer(model),
    };
}

} // namespace

QString aboutVersionText(const BuildValues& build)
{
    // A build without CFBundleVersion shows a dash: where the displayed version is 1.4.0, the
    // English text is "Version 1.4.0 (build -)".
    return format(L10n::text("版本 {}（build {}）", "Version {} (build {})"), displayedAppVersion(build),
                  build.info("CFBundleVersion").value_or("-"));
}

View AboutPane(ControlPanelViewModel& model)
{
    // The width limit comes before the centring, so a wide window centres the column instead of
    // stretching it. The bleed is added inside the scroll view and taken off outside it: the two
    // cancel for the column, while the scroll view reaches further out.
    const View column = AboutPaneContent(model).frame({.maxWidth = settingsColumnWidth});
    return ScrollViewIfNeeded(column.fillWidth(Align::center).padding(settingsScrollBleed), ScrollIndicator::hidden)
        .padding(-settingsScrollBleed);
}

} // namespace tavelin
