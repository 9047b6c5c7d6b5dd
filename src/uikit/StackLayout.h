// How a row or a column shares its length among its views.
#pragma once

#include "uikit/Node.h"

namespace tavelin {

/// Views are served by priority, and within a priority the least flexible first. Each is offered an equal share of
/// what is left, so what one does not need goes to those after it. Spacers come last.
struct StackLayout {
    Qt::Orientation axis;
    double spacing;
    Align align;

    Arrangement arrange(const std::vector<Node*>& items, QSizeF offer) const;
};

} // namespace tavelin
