/*
 * Sets the style and default font of the application, then the look of tooltips. QToolTip keeps a
 * palette and font of its own, so it is given both separately.
 */
#include "uikit/ApplicationLook.h"

#include "uikit/TextBlock.h"

#include <QApplication>
#include <QToolTip>

namespace tavelin {

void applyApplicationLook()
{
    QApplication::setStyle("Fusion");
    QApplication::setFont(widgetFont({13}));

    QPalette tips;
    tips.setColor(QPalette::ToolTipBase, DesignTokens::ink);
    tips.setColor(QPalette::ToolTipText, DesignTokens::onInk);
    QToolTip::setPalette(tips);
    QToolTip::setFont(widgetFont({12}));
}

} // namespace tavelin
