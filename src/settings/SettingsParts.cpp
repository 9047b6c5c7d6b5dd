#include "settings/SettingsParts.h"

#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"
#include "uikit/SelectButtons.h"
#include "uikit/SizeReader.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View inColumn(const View& pane)
{
    return pane.frame({.maxWidth = settingsColumnWidth, .align = Align::topLeading}).fillWidth(Align::topLeading);
}

struct BadgeColors {
    QColor foreground;
    QColor background;
    QColor border;
};

BadgeColors colorsOf(AboutBadgeTone tone)
{
    switch (tone) {
    case AboutBadgeTone::accent: return {accent, accentSoft, withOpacity(accent, 0.22)};
    case AboutBadgeTone::good: return {success, successSoft, withOpacity(success, 0.25)};
    case AboutBadgeTone::bad: return {danger, dangerSoft, withOpacity(danger, 0.25)};
    case AboutBadgeTone::mute: break;
    }
    return {textSecondary, fillSubtle, border};
}

} // namespace

View SettingsFixedContent(const View& pane)
{
    return inColumn(pane.fillHeight());
}

View SettingsAdaptiveContent(const View& pane)
{
    constexpr double scrollEndMargin = 16;

    return SizeReader([&](const Prop<QSizeF>& room) {
        const ViewState<double> paneHeight;
        const Column content{
            inColumn(pane).onSize([paneHeight](QSizeF size) { paneHeight.set(size.height()); }),
            Gap([=] { return paneHeight() > room().height() ? scrollEndMargin : 0; }),
        };
        // Without a bar, a pane cut off by the foot of the page would look clipped rather than scrollable.
        return FadingScrollView(content.padding(settingsScrollBleed, 0), surface).padding(-settingsScrollBleed, 0);
    });
}

View SettingsPaneStack(const SettingsPaneStackFields& fields, const Views& sections)
{
    const Column stack{
        Align::leading,
        Text(fields.title, {17, QFont::Medium}).padding({.bottom = fields.titleSpacing}),
        Text(fields.subtitle, {12}, textTertiary).lineSpacing(3),
        Each(sections,
             [&](const View& section) {
                 return Group({Gap(fields.spacing), section});
             }),
    };
    return stack.fillWidth(Align::topLeading);
}

View settingsSection(const QString& title, const Views& rows, const Prop<double>& spacing)
{
    return Column{Align::leading, MonoEyebrow(title, MonoEyebrowTone::accent), Gap(spacing), Group(rows)};
}

View SettingsRow(const SettingsRowFields& fields, const View& control)
{
    const auto hintLine = [hint = fields.hint] { return Text(hint, footnote, textTertiary).lineSpacing(3); };
    const Column words{
        3,
        Align::leading,
        Text(fields.label, {13}),
        If([hint = fields.hint] { return !hint().isEmpty(); }, hintLine),
    };
    return Column{
        Gap(fields.verticalPadding),
        Row{16, words, Spacer(12), control.fixedSize()}.fillWidth(),
        Gap(fields.verticalPadding),
        fields.showsDivider ? Hairline() : View(),
    };
}

View SettingsToggleRow(const SettingsRowFields& fields, Bound<bool> isOn)
{
    return SettingsRow(fields, MinimalToggle(std::move(isOn)).accessibleName(fields.label));
}

View SettingsSelectRow(const SettingsRowFields& fields, Prop<QString> currentLabel, MenuBuilder buildItems)
{
    const View button =
        OrvelSelectButton({.currentLabel = std::move(currentLabel), .buildItems = std::move(buildItems)});
    return SettingsRow(fields, button.accessibleName(fields.label));
}

View AboutBadge(const QString& text, AboutBadgeTone tone)
{
    const BadgeColors colors = colorsOf(tone);
    const Row content{
        5,
        Circle(colors.foreground, 5),
        Text(text, {11, QFont::DemiBold}, colors.foreground).tracking(0.2).lineLimit(1),
    };
    return content.padding(9, 4.5).card(colors.background, colors.border, capsuleRadius, 0.5);
}

} // namespace tavelin
