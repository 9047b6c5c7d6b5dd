// The pieces that several pages have in common.
#pragma once

#include "uikit/View.h"

#include <cstddef>

namespace tavelin {

/// Around the history page and the dictionary page.
constexpr Insets listPageInsets{32, 40, 16, 40};
constexpr double scrollBarOutset = 14;
/// Above and below whatever stands in for a list.
constexpr double placeholderMargin = 48;

View PageTitle(const QString& title);

struct ListPageHeaderFields {
    QString title;
    Prop<QString> subtitle;
    QString searchPlaceholder;
    Bound<QString> searchText;
};
View ListPageHeader(const ListPageHeaderFields& fields);

/// What stands below the header of a list page.
enum class ListPageBody { empty, noMatch, list };

ListPageBody listPageBody(const auto& all, const auto& found)
{
    if (all.empty())
        return ListPageBody::empty;
    return found.empty() ? ListPageBody::noMatch : ListPageBody::list;
}

View NoMatchNotice(const QString& text);
View TotalCount(const Prop<std::size_t>& count);

/// The context menu of a row.
View withCopyAndDelete(const View& row, const Callback<>& onCopy, const Callback<>& onDelete);

/// Behind a row: the colour while it is under the pointer.
Prop<QBrush> hoverWash(const ViewState<bool>& hovering, const QColor& color);
/// Below a row: it gives way to the wash.
View RowSeparator(const ViewState<bool>& hovering);

} // namespace tavelin
