// The overlay's window on one screen: the dimmed picture, with the dragged rectangle clear and its size beside it.
#pragma once

#include "base/Callback.h"
#include "platform/ScreenCapture.h"

#include <QBasicTimer>
#include <QWidget>

#include <optional>

namespace tavelin {

class SelectionView final : public QWidget {
public:
    explicit SelectionView(const CapturedScreen& screen);

    Callback<const QRectF&> onCommit; ///< In the view's coordinates.
    Callback<> onCancel; ///< Also for a rectangle too small to be meant.

    /// Receives every key until it is hidden, without becoming the active window.
    void takeKeyboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void select(const QRectF& selection);
    void commit();
    QString sizeText() const;
    QRectF sizeLabelFrame() const;

    QImage m_picture;
    std::optional<QPointF> m_startPoint;
    QRectF m_selection;
    QBasicTimer m_keyboardRetry;
};

} // namespace tavelin
