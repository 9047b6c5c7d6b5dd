// Our own pop-up list. It closes at a click elsewhere, at Escape or when a row is picked, and the action of that row
// runs afterwards. Only one is open at a time.
#pragma once

#include "base/Callback.h"
#include "uikit/OrvelMenuItem.h"

#include <QPoint>

#include <vector>

class QWidget;

namespace tavelin::OrvelDropdown {

/// Opens below the anchor with their right edges in line; above it when only there the list has room, and scrolling
/// when it has room on neither side. With no items, or an anchor that is not on screen, it only closes an open
/// list and returns false; `onDismiss` is then never called.
bool show(const std::vector<OrvelMenuItem>& items, QWidget& anchor, Callback<> onDismiss = nullptr);
/// As the context menu of a widget.
bool showAt(const std::vector<OrvelMenuItem>& items, QWidget& owner, QPoint globalPosition);

/// Harmless when nothing is open.
void dismiss();
/// The open list, or null.
QWidget* panel();

} // namespace tavelin::OrvelDropdown
