#include "pages/HistoryRow.h"

#include "base/Text.h"
#include "pages/PageParts.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

/// Three lines hold less than this, and shaping the rest of a long dictation would only cost time.
QString opening(const QString& whole)
{
    constexpr qsizetype longest = 900;
    const QString start = whole.size() > longest ? text::prefix(whole, longest) : whole;
    return start.size() < whole.size() ? start + "…" : start;
}

} // namespace

View HistoryRow(const HistoryRowFields& row)
{
    using namespace DesignTokens;
    const ViewState<bool> hovering;
    const Row content{
        18,
        Align::top,
        // With a weekday the time is a hair wider than its column, and must not wrap for that.
        Text(row.time, monospaced(11), textTertiary).fixedSize().width(58, Align::leading).padding({.top = 2}),
        Text(row.appName, {12}, textSecondary).lineLimit(1).width(72, Align::leading).padding({.top = 1}),
        Text(opening(row.text), {13}).lineSpacing(5).lineLimit(3).fillWidth(),
    };
    const Column whole{
        content.padding(8, 12).background(hoverWash(hovering, inkTint(0.04)), 8),
        row.last ? View() : RowSeparator(hovering),
    };
    return withCopyAndDelete(whole.onHover([hovering](bool isInside) { hovering.set(isInside); }), row.onCopy,
                             row.onDelete);
}

} // namespace tavelin
