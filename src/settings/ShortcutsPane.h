// The six global shortcuts, each with a menu of its presets. The pane never scrolls: it spreads its rows over the
// height that it is given.
#pragma once

#include "uikit/View.h"

#include <QStringList>

namespace tavelin {

class ControlPanelViewModel;

View ShortcutsPane(ControlPanelViewModel& model);

struct ShortcutsPaneMetrics {
    double rowPadding;
    double paneSpacing;
    double sectionSpacing;

    static ShortcutsPaneMetrics forHeight(double height);
};

/// One text for each key of a label such as "Ctrl + Option + Space", named as it is on this keyboard.
QStringList shortcutKeycapKeys(const QString& label);

} // namespace tavelin
