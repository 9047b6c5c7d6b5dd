// The least that a Qt program in the tray does, against which the start and the idle memory of ours are measured. It
// prints "ready" once its event loop turns with the icon on show.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    constexpr int iconSize = 22;
    QPixmap pixmap(iconSize, iconSize);
    pixmap.fill(Qt::darkGray);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.show();
    QTimer::singleShot(0, [] { std::cout << "ready" << std::endl; });
    return QApplication::exec();
}
