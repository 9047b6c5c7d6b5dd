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

private:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    std::optional<QPoint> m_pressedAt;
};

} // namespace tavelin
