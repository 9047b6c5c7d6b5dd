/*
 * Builds the usage block: a quota card of fixed width beside a grid of four statistics. Figures
 * are passed down as closures that read the quota status or the usage summary when they are
 * evaluated, so a change there can reach the texts and bars without a rebuild here. The formatting
 * is left to the meter and parts functions, and the cells shrink their lines to fit narrow
 * columns.
 */
#include "pages/HomeUsageStrip.h"

#include "backend/QuotaService.h"
#include "model/L10n.h"
#include "pages/HomeUsage.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double cardRadius = 11;
constexpr double gap = 10;

// The figure has the higher priority, so in a tight row the label is the one to be cut. Text and
// bar read the same meter and therefore agree.
View quotaRow(const QString& label, const Prop<QuotaMeter>& meter, const QColor& barColor)
{
    return Column{
        6,
        Align::leading,
        Row{
            8,
            Text(label, {12}, textSecondary).lineLimit(1),
            Spacer(),
            Text([meter] { return meter().text; }, monospaced(12)).lineLimit(1).priority(1),
        },
        ProgressBar([meter] { return meter().fraction; }, barColor, usageTrack, 6),
    };
}

View proBadge()
{
    const Row label{
        5,
        Symbol("sparkle", {9, QFont::DemiBold}, goldText),
        Text(L10n::text("PRO 会员", "PRO"), {10.5, QFont::DemiBold}, goldText),
    };
    return label.padding(10, 4).background(goldSoft, capsuleRadius).fixedSize();
}

// The click handler holds a reference, so the links must outlive the button. quotaCard passes
// those of the view model.
View upgradeButton(const PanelLinks& links)
{
    const Text label(L10n::text("升级 Pro", "Upgrade Pro"), {11.5, QFont::Medium}, onInk);
    return Button(label.padding(12, 5).background(ink, capsuleRadius), [&links] { links.openPricingPage(); },
                  {.radius = capsuleRadius})
        .fixedSize();
}

View quotaCard(ControlPanelViewModel& model)
{
    // A reference to the service's observed status, not a snapshot. The closures below call it
    // anew, and it must live as long as the card.
    const auto& status = model.services.quotaService.status;
    const auto resetText = [&status] {
        // With no status yet, an empty date is passed on and the text falls back to the general
        // monthly wording.
        const auto& known = status();
        return quotaResetText(known ? std::optional(known->resetAt) : std::nullopt);
    };
    const Column content{
        12,
        Align::leading,
        MonoEyebrow(L10n::text("本月云端额度", "CLOUD QUOTA THIS MONTH")),
        quotaRow(
            L10n::text("语音转写", "Transcription"), [&status] { return speechMeter(status()); }, ink),
        quotaRow(
            L10n::text("AI 整理", "AI polish"), [&status] { return aiMeter(status()); }, accent),
        Row{
            8,
            Text(resetText, {11}, textTertiary).lineLimit(1),
            Spacer(),
            If([&model] { return model.state().authState.isPro(); }, proBadge,
               [&model] { return upgradeButton(model.links); }),
        },
    };
    // The width is fixed so that the grid gets what remains, and the height is filled so that the
    // card ends level with the grid.
    return content.padding(18, 16).width(260).fillHeight(Align::center).background(surface, cardRadius);
}

/// One line that shrinks, down to that share of its size, before it is cut short.
View shrinking(double smallestScale, const std::function<Text(double scale)>& line)
{
    // Offers three sizes from large to small. For 0.7 the scales are 1, 0.85 and 0.7, so a figure
    // of 20 is tried at 20, 17 and 14. Only the smallest has a line limit, being the last resort.
    return FirstThatFits({line(1), line((1 + smallestScale) / 2), line(smallestScale).lineLimit(1)});
}

View statisticCell(const QString& symbol, const QString& label, const Prop<ValueAndUnit>& figure,
                   bool isAccented = false)
{
    // Capturing by reference is enough here, since shrinking calls this at once for each scale,
    // while the cell is being built.
    const auto figureLine = [&](double scale) {
        // Captures by value, because the text may ask for its spans after this function has
        // returned. Value and unit are scaled together and so keep their proportion.
        const auto spans = [figure, scale] {
            const auto [value, unit] = figure();
            return std::vector<TextSpan>{{value}, {" " + unit, FontToken{11 * scale}, textTertiary}};
        };
        return Text::spans(spans, monospaced(20 * scale, QFont::DemiBold));
    };
    const auto labelLine = [&](double scale) { return Text(label, {11.5 * scale}, textTertiary); };
    const Column content{
        8,
        Align::leading,
        Symbol(symbol, {12, QFont::Medium}, isAccented ? accent : textSecondary)
            .frame(26, 26)
            .background(isAccented ? accentSoft : divider, capsuleRadius),
        shrinking(0.7, figureLine),
        shrinking(0.85, labelLine).padding({.top = -4}),
    };
    return content.fill(Align::topLeading).padding(16, 14).background(surface, cardRadius);
}

// Keeps a reference to the summary, which must outlive the grid; HomeUsageStrip passes the one in
// the view model. Only the first cell is accented.
View statisticsGrid(const Observed<UsageSummary>& usage)
{
    return Column{
        gap,
        Row{
            gap,
            Align::top,
            statisticCell(
                "mic", L10n::text("总口述时间", "Total dictation"),
                [&usage] { return dictationTimeParts(usage().seconds); }, true),
            statisticCell("pencil.line", L10n::text("口述字数", "Words dictated"),
                          [&usage] { return characterCountParts(usage().characters); }),
        },
        Row{
            gap,
            Align::top,
            statisticCell("stopwatch", L10n::text("节省时间", "Time saved"),
                          [&usage] { return minutesSavedParts(usage().minutesSaved()); }),
            statisticCell("bolt", L10n::text("平均口述速度", "Average pace"),
                          [&usage] { return paceParts(usage().charactersPerMinute()); }),
        },
    };
}

} // namespace

View HomeUsageStrip(ControlPanelViewModel& model)
{
    // The strip keeps to the height of its content, which gives the card's filled height a limit.
    const Row strip{gap, Align::top, quotaCard(model), statisticsGrid(model.usageSummary)};
    return strip.fixedSize(Qt::Vertical).padding(12).background(surfaceWarm, 14);
}

} // namespace tavelin
