// Views that arrange other views.
#pragma once

#include "uikit/View.h"

#include <initializer_list>
#include <variant>

namespace tavelin {

/// What stands between the braces of a stack: its spacing (0 unless given), its alignment, and then its views.
/// `Row{8, Align::top, symbol, text}`. End a long list with a comma, and it is formatted one view to a line.
using StackParts = std::initializer_list<std::variant<int, double, Align, View>>;

/// Side by side, centred vertically unless told `top`, `bottom` or `baseline`.
struct Row : View {
    Row(StackParts parts);
};

/// One below the other, centred unless told `leading` or `trailing`.
struct Column : View {
    Column(StackParts parts);
};

/// On top of each other, the last one in front.
struct Layers : View {
    Layers(StackParts parts);
};

/// Takes the room that the other views of its row or column leave.
View Spacer(double minimumLength = 0);

/// Columns of equal width, filled row by row; cells sit at the top left.
View Grid(int columns, double columnSpacing, double rowSpacing, const Views& children);

/// Like words in a paragraph: side by side, and on to the next line when the width is used up.
View Flow(double spacing, double lineSpacing, const Views& children);

/// The first view whose natural width fits; the last one when none does.
View FirstThatFits(const Views& alternatives);

/// Several views that count as children of whatever holds the group.
View Group(const Views& children);

/// A group with one view for each element of a list that does not change. See `ForEach` for one that does.
template <class Range, class Build>
View Each(const Range& elements, Build build)
{
    Views views;
    for (const auto& element : elements)
        views.push_back(build(element));
    return Group(views);
}

/// Replaces the children of a view made by `Group`.
void setGroupChildren(Node& group, const Views& children);

} // namespace tavelin
