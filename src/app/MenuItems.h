// Fills the desktop's own menus.
#pragma once

#include "base/Callback.h"

#include <QKeySequence>
#include <QMenu>

namespace tavelin {

/// Keeps an ampersand from marking a mnemonic.
inline QString menuText(QString title)
{
    return title.replace('&', "&&");
}

/// The shortcut is written as in "Ctrl+Q".
inline QAction* addItem(QMenu& menu, const QString& title, const QString& shortcut, Callback<> action)
{
    QAction* item = menu.addAction(menuText(title));
    item->setShortcut(QKeySequence(shortcut));
    item->setShortcutVisibleInContextMenu(true);
    // Queued, so that the menu has given the keyboard back, and the action may rebuild it.
    QObject::connect(
        item, &QAction::triggered, item, [action = std::move(action)] { notify(action); }, Qt::QueuedConnection);
    return item;
}

inline QAction* addItem(QMenu& menu, const QString& title, Callback<> action)
{
    return addItem(menu, title, {}, std::move(action));
}

} // namespace tavelin
