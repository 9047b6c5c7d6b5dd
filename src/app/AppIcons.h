// The logo as the desktop shows it.
#pragma once

#include <QIcon>

namespace tavelin {

QIcon windowIcon();
/// White with a dark edge, because a tray does not say whether its panel is light or dark.
QIcon trayIcon();

} // namespace tavelin
