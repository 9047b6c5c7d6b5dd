/*
 * Composes small finished views from the builder's texts, shapes and modifiers. Tones and sizes
 * are enumerators that entry() turns into colours or lengths by their position in a constant
 * table, so an enumeration and its table must change together. Where a tone comes as a Prop, it is
 * looked up inside a lambda, so each reading of the colour goes by the current tone. A banner's
 * tone is a plain value, looked up once when the banner is built.
 */
#include "uikit/Indicators.h"

#include "base/Text.h"
#include "uikit/Builder.h"

#include <array>

namespace tavelin {
namespace {

using namespace DesignTokens;

struct Tint {
    QColor solid;
    QColor soft;
};

// Each in the order of its enumeration.
constexpr std::array noticeTints{Tint{accent, accentSoft}, Tint{warning, warningSoft}, Tint{danger, dangerSoft}};
constexpr std::array chipTints{Tint{success, successSoft}, Tint{danger, dangerSoft}, Tint{warning, warningSoft},
                               Tint{textSecondary, canvas}, Tint{accent, accentSoft}};
constexpr std::array statusTints{Tint{success, successSoft}, Tint{warning, warningSoft}, Tint{textTertiary, divider},
                                 Tint{signalRed, signalRedSoft}};
constexpr std::array bannerTints{Tint{accent, accentSoft}, Tint{warning, warningSoft}, Tint{signalRed, signalRedSoft},
                                 Tint{success, successSoft}};
constexpr std::array keycapFontSizes{11.0, 13.0, 22.0};
constexpr std::array keycapSides{22.0, 28.0, 56.0};

auto entry(const auto& table, auto enumerator)
{
    // Throws std::out_of_range for an enumerator that has no entry, where plain indexing would
    // read past the table.
    return table.at(static_cast<std::size_t>(enumerator));
}

Prop<QString> inCapitals(Prop<QString> text)
{
    // Capitals are made at each reading, so they follow a text that changes.
    return [text = std::move(text)] { return text().toUpper(); };
}

} // namespace

View MonoEyebrow(Prop<QString> text, MonoEyebrowTone tone)
{
    return Text(inCapitals(std::move(text)), monospaced(10), tone == MonoEyebrowTone::accent ? accent : textTertiary)
        .tracking(1.8);
}

View Eyebrow(Prop<QString> text, Prop<QColor> color)
{
    return Text(inCapitals(std::move(text)), eyebrow, std::move(color)).tracking(1.4);
}

View NoticeCard(Prop<QString> title, Prop<QString> message, Prop<NoticeTone> tone)
{
    const auto solid = [tone] { return entry(noticeTints, tone()).solid; };
    const auto soft = [tone] { return entry(noticeTints, tone()).soft; };
    return Column{
        2,
        Align::leading,

        Text(std::move(title), body, solid),
        Text(std::move(message), caption, textSecondary).lineSpacing(3),
    }
        .fillWidth()
        .padding(12)
        .card(
            soft, [solid] { return withOpacity(solid(), 0.25); }, 12);
}

View StatusChip(Prop<QString> text, Prop<ChipTone> tone)
{
    // Fills the chip and also colours its edge, except for the neutral tone, whose edge is
    // `border`.
    const auto soft = [tone] { return entry(chipTints, tone()).soft; };
    return Text(std::move(text), caption, [tone] { return entry(chipTints, tone()).solid; })
        .lineLimit(1)
        .padding(8, 0)
        .height(26)
        .frame({.minWidth = 52})
        .card(
            soft, [tone, soft] { return tone() == ChipTone::neutral ? border : soft(); }, capsuleRadius);
}

FontToken keycapFont(KeycapSize size)
{
    return monospaced(entry(keycapFontSizes, size), QFont::Medium);
}

View Keycap(const QString& symbol, KeycapSize size)
{
    // The least width and height of the cap. A symbol of two or more characters also gets padding
    // in proportion: at `sm` that is 0.32 * 22 = 7.04, so the cap can grow wider than 22.
    const double side = entry(keycapSides, size);
    return Text(symbol, keycapFont(size))
        .padding(text::length(symbol) >= 2 ? 0.32 * side : 0, 0)
        .frame({.minWidth = side, .minHeight = side})
        .card(keycapFill, outline, 5)
        .overlay(Rectangle(outline).height(1).padding(1.5, 0).offset(0, -1), Align::bottom)
        .fixedSize();
}

View StatusDot(Prop<StatusTone> tone, double size)
{
    constexpr double ring = 3;
    return Circle([tone] { return entry(statusTints, tone()).solid; }, size)
        .overlay(Canvas([tone](QPainter& painter, QRectF dot) {
            // Grown by half the ring's width on each side: a dot that snaps to 8 gives a rectangle
            // of 11 for the stroke to follow.
            const QRectF outer = snapped(painter, dot).adjusted(-ring / 2, -ring / 2, ring / 2, ring / 2);
            strokeRounded(painter, outer, capsuleRadius, entry(statusTints, tone()).soft, ring);
        }));
}

View Hairline(bool strong)
{
    return Rectangle(strong ? border : divider).height(1);
}

View PermissionCheckMark()
{
    return Layers{Circle(success, 16), Symbol("checkmark", {9, QFont::Bold}, onInk)};
}

View OrvelBanner(OrvelBannerFields fields)
{
    const Tint tint = entry(bannerTints, fields.tone);
    // Holds its own copy of the fields, as the lambda can outlive this call.
    const auto link = [fields] {
        const View label = Text(fields.actionLabel, caption, textSecondary)
                               .overlay(Rectangle(border).height(0.5).offset(0, 1), Align::bottom);
        return Button(label.fixedSize(), fields.action);
    };
    const View strip = Row{
        10,

        Layers{Circle(tint.soft, 13), Circle(tint.solid, 7)},
        Text(fields.message, caption).lineSpacing(2).lineLimit(2),
        Spacer(8),
        If([fields] { return fields.action && !fields.actionLabel().isEmpty(); }, link),
    };
    const auto bar = [progress = fields.progress] {
        // An empty progress reads as 0, so reading it is defined even after the value has gone;
        // the condition on the bar below decides whether it shows.
        return ProgressBar([progress] { return progress().value_or(0); }, ink, fillSubtle, 2, 0);
    };
    return Column{
        0,

        strip.padding(18, 8).fillWidth().background(tint.soft).overlay(Hairline(), Align::bottom),
        If([progress = fields.progress] { return progress().has_value(); }, bar),
    };
}

} // namespace tavelin
