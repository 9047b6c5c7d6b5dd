// An ordinary framed window of the application. It is light whatever the desktop's theme, can be dragged by its
// background, and closing it never quits.
#pragma once

#include "uikit/ViewHost.h"

#include <optional>

namespace tavelin {

class AppWindow final : public ViewHost {
public:
    /// In the middle of the screen.
    AppWindow(const View& content, QSize size, const QColor& background);

    /// Raised just before the window closes. The handler must not destroy the window at once.
    Callback<> onClose;

    /// Shows it on the user's workspace, and gives it the keyboard.
    void bringToFront();
    /// For a closed window that is kept: gives up its picture on the display and the lines of text laid out in it. Its
    /// views and all they hold stay, and the next `bringToFront` shows it as it was. Does nothing while it is shown.
    void releaseWhileClosed();

private:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    std::optional<QPoint> m_pressedAt;
};

} // namespace tavelin
