#include "app/TavelinApplication.h"

#include <QWidget>

namespace tavelin {
namespace {

constexpr auto keepsOpenProperty = "tavelinKeepsOpenWhileInactive";

} // namespace

void TavelinApplication::keepOpenWhileInactive(QWidget& popup)
{
    popup.setProperty(keepsOpenProperty, true);
}

// QApplication closes every popup here, before any event filter sees the deactivation. When a window of ours has just
// closed, the focus that it gave up can reach Qt as a deactivation a moment after the tray menu has opened and before
// the menu's own focus, and the click that opened it would be lost. While such a popup is open it holds the keyboard
// and the pointer, so no real switch to another program comes in between.
bool TavelinApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::ApplicationDeactivate && activePopupWidget()
        && activePopupWidget()->property(keepsOpenProperty).toBool())
        return QGuiApplication::notify(receiver, event);
    return QApplication::notify(receiver, event);
}

} // namespace tavelin
