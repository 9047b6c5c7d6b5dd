/*
 * Turns the quota status into a view: a waiting line as long as there is no status, then cards
 * side by side or rows under hairlines. entriesOf flattens the status into one entry for speech
 * and, where the account has it, one for AI, so both styles draw the same data and differ in
 * layout, decimals and bar tones. The service is held by reference and read again whenever the
 * Dynamic is evaluated, so it has to outlive the view.
 */
#include "account/CloudUsageArea.h"

#include "account/AccountUsage.h"
#include "backend/QuotaService.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Indicators.h"

#include <algorithm>
#include <utility>

namespace tavelin {
namespace {

using namespace DesignTokens;

// The comparison is strict: a ratio of exactly 0.85 is still ink, 0.86 is red.
constexpr double highestCalmRatio = 0.85;
constexpr double shortestFill = 3;

struct UsageEntry {
    QString label;
    ValueAndUnit figure;
    double ratio = 0;
    UsageBarTone cardTone = UsageBarTone::ink;
};

std::vector<UsageEntry> entriesOf(const QuotaStatus& status, int minuteDecimals)
{
    std::vector<UsageEntry> entries;
    entries.push_back({
        .label = L10n::text("语音转文字", "Speech to text"),
        .figure = {minutesPairText(minuteDecimals, status.asr.used, status.asr.quota), L10n::text("分钟", "min")},
        .ratio = usageRatio(status.asr),
    });
    if (status.ai) {
        entries.push_back({
            .label = L10n::text("AI 整理", "AI cleanup"),
            .figure = {compactCountText(status.ai->used) + " / " + compactCountText(status.ai->quota), "Credits"},
            .ratio = usageRatio(*status.ai),
            .cardTone = UsageBarTone::accent,
        });
    }
    return entries;
}

/// A large allowance is set smaller: wrapped, it would make its card taller than the one beside it.
View cardFigure(const ValueAndUnit& figure)
{
    constexpr double fullSize = 19;
    const auto line = [&](double size) -> View {
        return Row{
            5,
            Align::baseline,
            Text(figure.value, monospaced(size, QFont::Medium)).lineLimit(1),
            Text(figure.unit, {11}, textTertiary),
        };
    };
    // The height stays that of the 19 point line whichever size fits, with the text at its bottom,
    // so a card that fell back to 12 keeps the height of its neighbour.
    return FirstThatFits({line(fullSize), line(15), line(12)})
        .height(lineHeight(monospaced(fullSize, QFont::Medium)), Align::bottom);
}

View UsageCard(const UsageEntry& entry, const QString& reset)
{
    const Column content{
        10,
        Align::leading,
        Text(entry.label, footnote, textTertiary),
        cardFigure(entry.figure),
        UsageBar(entry.ratio, entry.cardTone),
        Text(reset, {10.5}, textTertiary),
    };
    return content.padding(16, 14).fillWidth().card(surface, border, 12);
}

View UsageRow(const UsageEntry& entry)
{
    const Row amounts{
        Align::baseline,
        Text(entry.label, {13}, textSecondary),
        Spacer(),
        Text(entry.figure.value + " " + entry.figure.unit, monospaced(12.5)),
    };
    // The entry's cardTone is left aside here: in rows the bar picks its own colour from the
    // ratio.
    return Column{Hairline(), Column{9, amounts, UsageBar(entry.ratio, UsageBarTone::automatic)}.padding(0, 13)};
}

View waitingLine(bool hasFailed)
{
    const QString text = hasFailed
        ? L10n::text("额度暂时无法获取，请稍后重试", "Quota is unavailable. Try again later.")
        : L10n::text("加载额度…", "Loading quota...");
    return Row{8, Spinner(), Text(text, caption, textTertiary)}.fillWidth().padding(0, 8);
}

QColor fillOf(UsageBarTone tone, double ratio)
{
    switch (tone) {
    case UsageBarTone::automatic: return ratio > highestCalmRatio ? danger : ink;
    case UsageBarTone::ink: return ink;
    case UsageBarTone::warn: return danger;
    case UsageBarTone::accent: return accent;
    }
    // The switch covers all four tones and has no default. Reaching this line is undefined
    // behaviour, so a new tone needs its own case above.
    std::unreachable();
}

} // namespace

View CloudUsageArea(const QuotaService& quota, CloudUsageStyle style)
{
    return Dynamic([&quota, style]() -> View {
        const std::optional<QuotaStatus>& status = quota.status();
        // The error counts only while there is no status: once one has been fetched, its figures
        // stay on show even if a later fetch fails.
        if (!status)
            return waitingLine(quota.lastError().has_value());
        if (style == CloudUsageStyle::rows)
            return Column{Each(entriesOf(*status, 0), UsageRow)};
        const auto card = [&](const UsageEntry& entry) { return UsageCard(entry, resetText(status->resetAt)); };
        return Row{10, Each(entriesOf(*status, 1), card)};
    });
}

View UsageBar(double ratio, UsageBarTone tone)
{
    // Zero, negative and NaN ratios all fail `ratio > 0` and give 0, and 1.3 is cut to 1. The
    // colour is chosen from the uncut ratio.
    const double share = ratio > 0 ? std::min(ratio, 1.0) : 0;
    const auto paint = [share, fill = fillOf(tone, ratio)](QPainter& painter, QRectF area) {
        area = snapped(painter, area);
        fillRounded(painter, area, capsuleRadius, usageTrack);
        // On a track 200 wide, a share of 0.5 fills 100, while 0.01 would fill 2 and is raised to
        // 3.
        area.setWidth(std::max(shortestFill, area.width() * share));
        fillRounded(painter, area, capsuleRadius, fill);
    };
    return Canvas(paint).height(6);
}

} // namespace tavelin
