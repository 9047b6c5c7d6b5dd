#include "uikit/AppWindow.h"

#include "uikit/Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace tavelin {

AppWindow::AppWindow(const View& content, QSize size, const QColor& background)
    : ViewHost(content)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setPalette(QPalette(background));

    QRect place({}, size);
    place.moveCenter(screen()->availableGeometry().center());
    setGeometry(place);
}

void AppWindow::bringToFront()
{
    // Minimised, or on another workspace. Activating it would take the user there; a new window comes to the user.
    if (isVisible() && !windowHandle()->isExposed()) {
        hide();
        destroy();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void AppWindow::releaseWhileClosed()
{
    if (isVisible())
        return;
    // Qt keeps the native window and its backing store while the widget is hidden; they are made again on show.
    destroy();
    releaseLaidOutText(*this);
}

void AppWindow::closeEvent(QCloseEvent*)
{
    notify(onClose);
}

// A press that no control took is on the background.
void AppWindow::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->button() == Qt::LeftButton ? std::optional(event->pos()) : std::nullopt;
}

void AppWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedAt && (event->pos() - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressedAt.reset();
        windowHandle()->startSystemMove();
    }
}

void AppWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedAt.reset();
}

} // namespace tavelin
