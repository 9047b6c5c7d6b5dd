// For a layout that adapts to the room it is given, in place: focus and open menus survive a resize.
#pragma once

#include "uikit/View.h"

namespace tavelin {

/// Takes exactly the room it is offered, and hands its size to the view that it holds at its top left corner.
View SizeReader(const std::function<View(Prop<QSizeF>)>& build);

/// Room in a column, of a height that may change.
View Gap(const Prop<double>& height);

} // namespace tavelin
