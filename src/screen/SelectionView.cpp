/*
 * Shows a captured screen in a frameless window, dimmed, and keeps the rectangle the user drags
 * clear of the shade. A left press stores the start point, each move hands a normalized rectangle
 * to select(), and the release or Return goes to commit(), which reports the rectangle or a
 * cancellation. takeKeyboard() needs the native window to exist, since it works on windowHandle();
 * it then repeats itself by timer until the grab succeeds or the window is hidden.
 */
#include "screen/SelectionView.h"

#include "base/Format.h"
#include "model/L10n.h"
#include "uikit/TextBlock.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace tavelin {
namespace {

constexpr double smallestSide = 4; // A selection must be larger.
constexpr QMarginsF labelPadding{4, 2, 4, 2};
constexpr double labelGap = 4;
constexpr double labelEdgeMargin = 2;
constexpr int keyboardRetryMilliseconds = 30;

QColor shade(float opacity)
{
    return QColor::fromRgbF(0, 0, 0, opacity);
}

} // namespace

SelectionView::SelectionView(const CapturedScreen& screen)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                  | Qt::X11BypassWindowManagerHint)
    , m_picture(screen.image)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt no longer clears the background with this set, so paintEvent() must cover every pixel,
    // with black when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(L10n::text("选择要翻译的区域", "Select a region to translate"));
    setCursor(Qt::CrossCursor);
    setFont(widgetFont({.size = 11, .weight = QFont::Medium, .monospaced = true}));
    setGeometry(screen.frame);
}

void SelectionView::takeKeyboard()
{
    // The keyboard is still taken for as long as the shortcut that opened the overlay is held down.
    if (!windowHandle()->setKeyboardGrabEnabled(true)) {
        m_keyboardRetry.start(keyboardRetryMilliseconds, this);
        return;
    }
    m_keyboardRetry.stop();
    grabKeyboard();
}

void SelectionView::timerEvent(QTimerEvent*)
{
    takeKeyboard();
}

void SelectionView::hideEvent(QHideEvent*)
{
    m_keyboardRetry.stop();
    releaseKeyboard();
}

void SelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), m_picture);
    const QRect clear = m_selection.toRect();
    for (const QRect& around : QRegion(rect()).subtracted(clear))
        painter.fillRect(around, shade(0.35f));
    if (m_selection.isEmpty())
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    // A pen one pixel wide is centred on its line, so half a pixel outward keeps the outline off
    // the clear area: an edge at 10 is drawn from 9 to 10.
    painter.drawRect(QRectF(clear).adjusted(-0.5, -0.5, 0.5, 0.5));

    const QRectF label = sizeLabelFrame();
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade(0.6f));
    painter.drawRoundedRect(label, 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, sizeText());
}

void SelectionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_startPoint = event->position();
    select({});
}

void SelectionView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_startPoint)
        select(QRectF(*m_startPoint, event->position()).normalized());
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        commit();
}

void SelectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    else if (event->key() == Qt::Key_Escape)
        notify(onCancel);
    else
        QWidget::keyPressEvent(event);
}

void SelectionView::select(const QRectF& selection)
{
    // Redrawing a whole large screen at every move would lag behind the pointer.
    const auto drawnArea = [this] { return (m_selection | sizeLabelFrame()).toAlignedRect().adjusted(-2, -2, 2, 2); };
    // Called before and after the change, drawnArea() covers the old rectangle with its label and
    // then the new one; without the first call the old outline would stay behind. The two extra
    // pixels take in the outline.
    update(drawnArea());
    m_selection = selection;
    update(drawnArea());
}

void SelectionView::commit()
{
    // Both sides must exceed the limit: 4 by 100 cancels, 5 by 5 commits.
    if (m_selection.width() > smallestSide && m_selection.height() > smallestSide)
        notify(onCommit, m_selection);
    else
        notify(onCancel);
}

QString SelectionView::sizeText() const
{
    return format("{} × {}", static_cast<int>(m_selection.width()), static_cast<int>(m_selection.height()));
}

QRectF SelectionView::sizeLabelFrame() const
{
    QRectF frame(m_selection.bottomLeft() + QPointF(0, labelGap),
                 QFontMetricsF(font()).size(Qt::TextSingleLine, sizeText()).grownBy(labelPadding));
    // On a view 1080 high, a label reaching below 1078 moves inside the selection, ending 4 above
    // its lower edge.
    if (frame.bottom() > height() - labelEdgeMargin)
        frame.moveBottom(m_selection.bottom() - labelGap);
    return frame;
}

} // namespace tavelin
