// Vertical scrolling, with a thin bar that floats over the content.
#pragma once

#include "uikit/View.h"

#include <QColor>

class QAbstractScrollArea;

namespace tavelin {

enum class ScrollIndicator { shown, hidden };

/// Takes the room it is offered; its natural size is that of the content, so `.frame({.maxHeight = 320})` caps it.
/// The content is offered the full width and as much height as it likes. It is a `QScrollArea` among the widgets.
View ScrollView(const View& content, ScrollIndicator indicator = ScrollIndicator::shown);
/// Without a bar: while more lies below the visible area, its foot fades into `background` over
/// `scrollEdgeFadeLength`, so that content cut by the edge does not look clipped.
View FadingScrollView(const View& content, const QColor& background);
constexpr int scrollEdgeFadeLength = 28;
/// The object name of the fading foot, for tests that look for it.
constexpr const char* edgeFadeName = "scrollEdgeFade";
/// For content that is meant to fill its room, spacers and all, and scrolls only where that room is too small.
View ScrollViewIfNeeded(const View& content, ScrollIndicator indicator = ScrollIndicator::shown);

/// Gives one of Qt's own scrolling widgets the same bar in place of its stock ones. It lies over the rightmost
/// `overlayScrollBarBreadth` of the area, and only while there is something to scroll.
void useOverlayScrollBar(QAbstractScrollArea& area);
constexpr int overlayScrollBarBreadth = 10;
/// The object name of the bar, for tests that look for it.
constexpr const char* overlayScrollBarName = "overlayScrollBar";

} // namespace tavelin
