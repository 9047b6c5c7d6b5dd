/*
 * Builds the title, header, notice, count, menu and hover parts that list pages share, as free
 * functions without state of their own; what can change, such as a count or the hover state, is
 * read inside a lambda.
 */
#include "pages/PageParts.h"

#include "base/Format.h"
#include "model/L10n.h"
#include "uikit/Builder.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"

namespace tavelin {

using namespace DesignTokens;

View PageTitle(const QString& title)
{
    return Text(title, {24, QFont::DemiBold}).tracking(-0.5);
}

View ListPageHeader(const ListPageHeaderFields& fields)
{
    const Row header{
        16,
        Align::bottom,
        Column{5, Align::leading, PageTitle(fields.title), Text(fields.subtitle, {12}, textTertiary)},
        Spacer(),
        MinimalSearchField(fields.searchPlaceholder, fields.searchText).width(210),
    };
    return header.padding({.bottom = 16});
}

View NoMatchNotice(const QString& text)
{
    return Text(text, {14}, textTertiary)
        .lineSpacing(3)
        .centered()
        .fillWidth(Align::center)
        .padding(0, placeholderMargin);
}

View TotalCount(const Prop<std::size_t>& count)
{
    // The count and the wording are both read on evaluation: 12 gives "共 12 条" or "12 total".
    return Text([count] { return format(L10n::text("共 {} 条", "{} total"), count()); }, monospaced(11), textTertiary);
}

View withCopyAndDelete(const View& row, const Callback<>& onCopy, const Callback<>& onDelete)
{
    // Captures the callbacks by copy, because the references may be gone by the time the menu is
    // built.
    return row.contextMenu([=] {
        return std::vector<OrvelMenuItem>{
            {.title = L10n::localizedPhrase("复制"), .action = onCopy},
            {.title = L10n::localizedPhrase("删除"), .isDestructive = true, .action = onDelete},
        };
    });
}

Prop<QBrush> hoverWash(const ViewState<bool>& hovering, const QColor& color)
{
    // A default QBrush has the style NoBrush and paints nothing.
    return [=] { return hovering() ? QBrush(color) : QBrush(); };
}

View RowSeparator(const ViewState<bool>& hovering)
{
    return Hairline().opacity([=] { return hovering() ? 0 : 1; });
}

} // namespace tavelin
