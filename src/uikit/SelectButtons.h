// The two controls that open a dropdown under themselves. Each asks its owner for the items whenever it opens.
#pragma once

#include "uikit/Indicators.h"
#include "uikit/View.h"

#include <QStringList>

namespace tavelin {

using MenuBuilder = std::function<std::vector<OrvelMenuItem>()>;

struct OrvelSelectButtonFields {
    Prop<QString> currentLabel;
    /// Of the label, which is cut short beyond it.
    double maxWidth = 220;
    View trailingBadge;
    MenuBuilder buildItems;
};
View OrvelSelectButton(OrvelSelectButtonFields fields);

struct ShortcutKeycapButtonFields {
    Prop<QStringList> keys;
    KeycapSize size = KeycapSize::sm;
    /// Shown while there are no keys.
    Prop<QString> disabledLabel;
    MenuBuilder buildItems;
};
View ShortcutKeycapButton(ShortcutKeycapButtonFields fields);

} // namespace tavelin
