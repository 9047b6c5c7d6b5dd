// The small views that the panes of the account page are made of.
#pragma once

#include "uikit/View.h"

#include <vector>

namespace tavelin {

/// The narrow column of every pane, centred at the top of the page. It scrolls where the page is too low for it.
View AccountColumn(const View& content, Insets margins);
/// A rule, and below it one view at either edge.
View AccountFooter(const View& leading, const View& trailing);

View UpgradeProCard(const Callback<>& action);
View AccentPillButton(const QString& title, const Callback<>& action);

struct QuickStripItem {
    QString icon;
    QString label;
    Callback<> action;
};
/// Buttons of equal width, each a symbol over a label.
View QuickStrip(const std::vector<QuickStripItem>& items);
/// With a rule over its leading edge, unless it is the first of its strip.
View dividedCell(const View& cell, bool showsDivider);

View BrandMark();
View IconTile(const QString& systemName);
/// The ring adds 3 on every side.
View AccountAvatar(const Prop<QString>& letter, double size, bool ring);
View AccountPill(const QString& text, bool pro);

} // namespace tavelin
