// Finds the region overlay among the application's windows.
#pragma once

#include "screen/SelectionView.h"

#include <QApplication>

namespace tavelin::test {

/// From left to right.
inline QWidgetList overlayWindows()
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf([](QWidget* window) { return !window->isVisible() || !dynamic_cast<SelectionView*>(window); });
    std::ranges::sort(windows, {}, &QWidget::x);
    return windows;
}

} // namespace tavelin::test
