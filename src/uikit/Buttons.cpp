/*
 * Makes the finished buttons from the plain one: each chooses its colours, lays out its text, adds
 * a surface and passes the action on. Where the look follows the pointer, the label is a function
 * of the ButtonState. Such a function may capture the fields by reference, because the plain
 * button calls it before returning; the closures inside it run later and must copy the state.
 */
#include "uikit/Buttons.h"

#include "model/L10n.h"
#include "uikit/AccessibleState.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

struct PillLook {
    QColor text;
    QColor fill;
    QColor border;
};

PillLook lookOf(PillButtonKind kind)
{
    switch (kind) {
    case PillButtonKind::accent: return {onInk, accent, accent};
    case PillButtonKind::secondary: return {textPrimary, surface, borderStrong};
    case PillButtonKind::quiet: return {textSecondary, Qt::transparent, borderStrong};
    case PillButtonKind::danger: return {danger, dangerSoft, dangerSoft};
    // Primary shares the return after the switch, which also covers a value outside the
    // enumerators.
    case PillButtonKind::primary: break;
    }
    return {onInk, ink, ink};
}

View titleRow(const Prop<QString>& title, const Prop<QString>& icon, FontToken iconFont, const QColor& color)
{
    // The condition flips only between an empty and a filled icon name, so one icon can change to
    // another without the symbol being built again. Without an icon, the gap of 4 goes too.
    return Row{
        4,

        If([=] { return !icon().isEmpty(); }, [=] { return Symbol(icon, iconFont, color); }),
        Text(title, button, color).lineLimit(1),
    };
}

View stretched(const View& view, bool fullWidth)
{
    return fullWidth ? view.fillWidth(Align::center) : view;
}

} // namespace

View PillButton(PillButtonFields fields)
{
    const PillLook look = lookOf(fields.kind);
    const View label =
        stretched(titleRow(fields.title, fields.icon, {11, QFont::DemiBold}, look.text), fields.fullWidth)
            .height(32)
            .padding(16, 0)
            .card(look.fill, look.border, capsuleRadius);
    return Button(label, fields.action, {.radius = capsuleRadius, .disabledOpacity = 0.4});
}

View InkButton(InkButtonFields fields)
{
    const auto label = [&](const ButtonState& state) {
        const auto fill = [state] {
            const QColor color = state.enabled() ? ink : inkTint(0.16);
            // Hovering multiplies the colour's own alpha instead of replacing it, so the pale fill
            // of a disabled button stays pale under the pointer.
            return withOpacity(color, color.alphaF() * (state.hovering() ? 0.92 : 1));
        };
        const View row =
            titleRow(fields.title, fields.icon, {12, QFont::Medium}, onInk).padding(16, 8).frame({.minHeight = 30});
        return stretched(row, fields.fullWidth).background(fill, capsuleRadius);
    };
    // The fill already shows that the button is disabled, so the opacity stays at 1 and the label
    // is not dimmed as well.
    return Button(label, fields.action, {.radius = capsuleRadius, .disabledOpacity = 1}).disabled(fields.isDisabled);
}

View OutlineButton(OutlineButtonFields fields)
{
    // The border answers the pointer only while the button is enabled. The disabled look comes
    // from the default opacity.
    const auto label = [&](const ButtonState& state) {
        return titleRow(fields.title, fields.icon, {12, QFont::Medium}, textPrimary)
            .padding(14, 6)
            .frame({.minHeight = 28})
            .card(
                surface, [state] { return state.hovering() && state.enabled() ? ink : borderStrong; }, capsuleRadius)
            .fixedSize();
    };
    return Button(label, fields.action, {.radius = capsuleRadius}).disabled(fields.isDisabled);
}

View QuietLink(QuietLinkFields fields)
{
    // Destructive wins when both flags are set.
    const QColor color = fields.destructive ? danger : fields.accent ? accent : textSecondary;
    const View label = Text(fields.text, footnote, color)
                           .overlay(Rectangle(withOpacity(color, 0.45)).height(0.5).offset(0, 2), Align::bottom);
    // No button is made without an action, so the text takes neither clicks nor the focus.
    if (!fields.action)
        return label;
    return Button(
        [&](const ButtonState& state) { return label.opacity([state] { return state.hovering() ? 0.75 : 1; }); },
        fields.action);
}

View MinimalToggle(Bound<bool> isOn)
{
    // Runs between 0 for off and 1 for on, and drives the track's colour and the knob's place
    // together, so the two cannot drift apart.
    const Prop<double> position = eased([get = isOn.get] { return get() ? 1.0 : 0.0; }, 0.15s);
    const auto paint = [position](QPainter& painter, QRectF track) {
        constexpr double inset = 2;
        constexpr double knob = 16;
        track = snapped(painter, track);
        fillRounded(painter, track, capsuleRadius, mixed(inkTint(0.22), ink, position()));
        // On a track 34 wide the knob's left edge travels from 2 to 2 + (34 - 16 - 4) = 16, which
        // leaves the same inset of 2 on the right.
        const double left = track.left() + inset + position() * (track.width() - knob - 2 * inset);
        fillRounded(painter, {left, track.top() + inset, knob, knob}, capsuleRadius, onInk);
    };
    // A click only asks for the opposite value. The knob moves once the getter reports it, so a
    // setter that declines leaves the toggle where it was.
    const View toggle =
        Button(Canvas(paint).frame(34, 20), [isOn] { notify(isOn.set, !isOn.get()); }, {.radius = capsuleRadius});
    return announcingValue(announcingChecked(toggle, isOn.get),
                           [get = isOn.get] { return get() ? L10n::text("开", "On") : L10n::text("关", "Off"); });
}

} // namespace tavelin
