/*
 * Builds the HUD's pieces from smaller ones: both kinds of action button share filledButton, and
 * the capsule and the card share HUDBackdrop. The functions keep no state; each call returns a new
 * view, and clicks go to the callbacks passed in. The sizes above the helpers depend on each
 * other, so a change to one can upset the fit of the rest.
 */
#include "hud/HUDKit.h"

#include "model/L10n.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double capsuleHeight = 40;
constexpr double controlHeight = 28;
constexpr double cardWidth = 384;
constexpr double cardRadius = 18;
constexpr double badgeSide = 32;

View filledButton(const View& label, bool isProminent, Callback<> action)
{
    const auto face = [&](const ButtonState& state) {
        // A function and not a fixed colour, so that it asks for the hover state whenever it is
        // evaluated. A prominent button fades on hover, and a plain one darkens.
        const auto fill = [isProminent, hovering = state.hovering] {
            return isProminent ? withOpacity(ink, hovering() ? 0.85 : 1) : inkTint(hovering() ? 0.13 : 0.07);
        };
        return label.background(fill, capsuleRadius);
    };
    return Button(face, std::move(action), {.radius = capsuleRadius});
}

View closeButton(Callback<> action)
{
    const auto face = [](const ButtonState& state) {
        return Symbol("xmark", {10, QFont::DemiBold}, textTertiary)
            .frame(22, 22)
            .background([hovering = state.hovering] { return inkTint(hovering() ? 0.08 : 0); }, capsuleRadius);
    };
    return Button(face, std::move(action), {.radius = capsuleRadius}).accessibleName(L10n::text("关闭", "Close"));
}

View actionRow(const std::vector<HUDAction>& actions)
{
    if (actions.empty())
        return {};
    // The first action is recognised by its address, so the loop has to pass the vector's own
    // elements; with copies no button would be prominent.
    const auto button = [&](const HUDAction& action) { return HUDActionButton(action, &action == &actions.front()); };
    return Flow(6, 6, {Each(actions, button)}).padding({.top = 2});
}

} // namespace

View HUDBackdrop(const View& content, double radius)
{
    return content.card(surface, border, radius).shadow(radius, {.color = QColor(0, 0, 0, 34), .blur = 16, .y = 5});
}

View HUDCapsule(const View& content, double leading, double trailing)
{
    // A control fits exactly: 6 + 28 + 6 = 40, the minimum height. Half of that as the radius
    // makes the ends semicircles; taller content keeps the radius of 20.
    return HUDBackdrop(content.padding({6, leading, 6, trailing}).frame({.minHeight = capsuleHeight}),
                       capsuleHeight / 2);
}

View HUDRoundButton(const HUDRoundButtonFields& fields)
{
    const View symbol = fields.isProminent ? Symbol(fields.symbol, {13, QFont::DemiBold}, onInk)
                                           : Symbol(fields.symbol, {11, QFont::Bold}, textSecondary);
    // The button shows only a symbol, so its name is given for assistive technology.
    return filledButton(symbol.frame(controlHeight, controlHeight), fields.isProminent, fields.action)
        .accessibleName(fields.name);
}

View HUDActionButton(const HUDAction& action, bool isProminent)
{
    const Text title(action.title, {12.5, QFont::Medium}, isProminent ? onInk : textPrimary);
    return filledButton(title.lineLimit(1).padding(13, 0).height(controlHeight), isProminent, action.action);
}

View HUDCard(const HUDCardFields& fields)
{
    const View badge = Symbol(fields.symbol, {15}, fields.tint)
                           .frame(badgeSide, badgeSide)
                           .background(withOpacity(fields.tint, 0.12), 10);
    const Column words{
        3,
        Align::leading,
        Text(fields.title, {13.5, QFont::DemiBold}).lineLimit(2),
        fields.detail.isEmpty() ? View() : Text(fields.detail, caption, textSecondary).lineSpacing(3).lineLimit(4),
    };
    // The words take all the width they can, which pushes the close button to the far edge, and
    // are at least as high as the badge beside them.
    const Row heading{
        4,
        Align::top,
        words.frame({.maxWidth = unbounded, .minHeight = badgeSide, .align = Align::leading}),
        closeButton(fields.onClose).offset(4, -3),
    };
    const Row content{12, Align::top, badge,
                      Column{10, Align::leading, heading, fields.body, actionRow(fields.actions)}};
    // The padding lies within the fixed width, which leaves 384 - 2 * 14 - 32 - 12 = 312 for the
    // column beside the badge.
    return HUDBackdrop(content.padding(14).width(cardWidth), cardRadius);
}

} // namespace tavelin
