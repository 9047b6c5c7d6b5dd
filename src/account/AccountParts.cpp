/*
 * Builds the small views of the account page by nesting rows, columns and modifiers; nothing here
 * keeps state of its own. The order of the modifiers shapes the result, since each wraps the view
 * made so far. Buttons take their label as a function of the button's state, which lets the fill
 * follow the pointer. Colours come from the design tokens, and the actions are handed in by the
 * caller.
 */
#include "account/AccountParts.h"

#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

View QuickStripCell(const QuickStripItem& item, bool showsDivider)
{
    const auto label = [&](const ButtonState& state) {
        return Column{7, Symbol(item.icon, {14}, textSecondary), Text(item.label, footnote, textSecondary).lineLimit(1)}
            .fillWidth(Align::center)
            .padding(0, 13)
            .background([state] { return state.hovering() ? QBrush(divider) : QBrush(); });
    };
    // The rule goes around the finished button and not into its label, so the hover fill does not
    // cover it.
    return dividedCell(Button(label, item.action), showsDivider);
}

} // namespace

View AccountColumn(const View& content, Insets margins)
{
    // The limit of 480 applies to the content alone, as the margins are added outside it: with 20
    // on either side the column takes up to 520.
    return ScrollViewIfNeeded(
        content.frame({.maxWidth = 480, .align = Align::topLeading}).padding(margins).fill(Align::top));
}

View AccountFooter(const View& leading, const View& trailing)
{
    return Column{Hairline(), Row{16, leading, Spacer(), trailing}.padding({.top = 16})};
}

View UpgradeProCard(const Callback<>& action)
{
    const QString offer =
        L10n::text("升级 Pro · 600 分钟语音转写 + 50 万 AI Credits", "Upgrade Pro · 600 ASR minutes + 500k AI Credits");
    const Row content{
        14,
        Column{
            3,
            Align::leading,
            Text(L10n::text("需要更多额度?", "Need more quota?"), {13.5, QFont::DemiBold}),
            Text(offer, {12}, textSecondary),
        },
        Spacer(8),
        AccentPillButton(L10n::text("升级 Pro", "Upgrade Pro"), action),
    };
    return content.padding(17, 15).card(accentSoft, withOpacity(accent, 0.18), 12, 0.5);
}

View AccentPillButton(const QString& title, const Callback<>& action)
{
    // Shared by the fill and the button around it, so that both have the same corners.
    constexpr double radius = 8;
    const auto label = [&](const ButtonState& state) {
        // The width follows the title, with 14 on either side, while the height is fixed at 32.
        return Text(title, {12.5, QFont::Medium}, onInk)
            .padding(14, 0)
            .height(32)
            .background([state] { return withOpacity(accent, state.hovering() ? 0.92 : 1); }, radius);
    };
    return Button(label, action, {.radius = radius}).fixedSize();
}

View QuickStrip(const std::vector<QuickStripItem>& items)
{
    constexpr double radius = 10;
    Views cells;
    // The list is still empty when the first cell is made, so that cell gets no rule: three items
    // pass false, true, true and show two rules.
    for (const QuickStripItem& item : items)
        cells.push_back(QuickStripCell(item, !cells.empty()));
    // The clipping cuts the square hover fills of the outer cells to the rounded corners. The card
    // comes after it, so its border is not cut.
    return Row{Group(cells)}.fixedSize(Qt::Vertical).clipped(radius).card(surface, border, radius);
}

View dividedCell(const View& cell, bool showsDivider)
{
    // An overlay takes no room, so a cell with a rule is as wide as one without.
    return showsDivider ? cell.overlay(Rectangle(divider).width(1), Align::leading) : cell;
}

View BrandMark()
{
    const auto bar = [](double height) { return Rectangle(withOpacity(onInk, 0.92), 1.5).frame(3, height); };
    // Three bars of 3 with gaps of 3 are 15 wide. The tallest stands 14 above the lower edge and
    // ends 46 - 14 - 18 = 14 below the upper one, so it is centred in height.
    return Row{3, Align::bottom, bar(10), bar(18), bar(13)}
        .padding({.bottom = 14})
        .frame(46, 46, Align::bottom)
        .background(linearGradient(srgb(42, 42, 46), srgb(19, 19, 21)), 13);
}

View IconTile(const QString& systemName)
{
    return Symbol(systemName, {13}, textSecondary).frame(28, 28).background(surface, 8);
}

View AccountAvatar(const Prop<QString>& letter, double size, bool ring)
{
    const QBrush shade = linearGradient(inkTint(0.10), inkTint(0.05), {0, 0}, {1, 1});
    // The letter grows with the disc: a size of 50 gives a font of 21.
    const View disc = Text(letter, {0.42 * size, QFont::Medium}, textSecondary)
                          .frame(size, size)
                          .card(shade, border, capsuleRadius, 0.5);
    // The padding leaves a gap between disc and ring, so a disc of 50 becomes a view of 56.
    // Callers that line up both kinds must allow for it.
    return ring ? disc.padding(3).border(gold, capsuleRadius, 1.5) : disc;
}

View AccountPill(const QString& text, bool pro)
{
    const QColor color = pro ? goldText : textTertiary;
    const Row label{
        3,
        pro ? Symbol("sparkle", {8, QFont::DemiBold}, color) : View(),
        Text(text.toUpper(), monospaced(9), color).tracking(1),
    };
    // Without pro there is no symbol and no fill, just the outline around the text.
    return label.padding(8, 3).card(pro ? QBrush(goldSoft) : QBrush(), pro ? gold : outline, capsuleRadius).fixedSize();
}

} // namespace tavelin
