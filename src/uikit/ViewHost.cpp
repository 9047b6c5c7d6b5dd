/*
 * Joins a tree of nodes to one Qt widget and decides when the tree is measured, placed, mounted
 * and painted. Requests are gathered into one posted event, which leads to layOut(); resizing,
 * showing or moving the host can lead there too. A pass places the root, asks it to reveal what is
 * on view and places it again as long as that reports a change; only then are widgets mounted and
 * a repaint asked for. Two flags keep requests from piling up and passes from nesting. Tab order
 * is taken from the widget tree.
 */
#include "uikit/ViewHost.h"

#include "uikit/Node.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>

#include <cmath>

namespace tavelin {
namespace {

// Not a layout request: Qt posts those to us whenever a label inside changes its text or shows itself.
constexpr auto layoutDue = QEvent::Type(QEvent::User + 1);

} // namespace

ViewHost::ViewHost(const View& content, QWidget* parent)
    : QWidget(parent)
{
    setContent(content);
}

ViewHost::~ViewHost()
{
    // The root is shared with the views that were built from it and may outlive the host, so its
    // pointer back must not be left dangling.
    m_root->m_host = nullptr;
}

void ViewHost::setContent(const View& content)
{
    if (m_root)
        m_root->m_host = nullptr;
    m_root = content.singleNode();
    m_root->m_host = this;
    requestLayout();
}

QSize ViewHost::fittingSize(QSizeF offer) const
{
    const QSizeF size = m_root->measure(offer).size;
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void ViewHost::requestLayout()
{
    // Only the first request posts an event. If layOut() is called directly in the meantime, the
    // event finds the flag cleared and event() does nothing for it.
    if (!std::exchange(m_needsLayout, true))
        QCoreApplication::postEvent(this, new QEvent(layoutDue));
}

void ViewHost::layOut()
{
    if (m_isLayingOut)
        return requestLayout();
    const QScopedValueRollback busy(m_isLayingOut, true);
    untracked([this] {
        do {
            // The flag is cleared before the handler runs, so a request made there is not lost.
            // offer() is read afterwards, so a resize made in the handler counts in this pass,
            // although event() skips it.
            if (std::exchange(m_needsLayout, false)) {
                updateGeometry();
                notify(onContentChanged);
            }
            m_root->place({}, offer());
        } while (revealVisibleContent());

        bool restack = false;
        // The copy keeps the root alive until mount() returns, even if setContent() is called
        // meanwhile.
        std::shared_ptr(m_root)->mount(*this, {}, true, restack);
        update();
        didLayOut();
    });
}

bool ViewHost::revealVisibleContent()
{
    // In the host's own coordinates: a host at y = -300 in a parent 100 high has 300 to 400 on
    // view.
    return m_root->reveal(isWindow() ? rect() : parentWidget()->rect().translated(-pos()));
}

bool ViewHost::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_isLayingOut) {
        if (type == QEvent::Resize || (m_needsLayout && (type == layoutDue || type == QEvent::Show))
            || (type == QEvent::Move && !isWindow() && revealVisibleContent()))
            layOut();
    }
    return QWidget::event(event);
}

void ViewHost::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintContent(painter, event->rect());
}

QImage ViewHost::contentPicture() const
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintContent(painter, rect());
    return picture;
}

void ViewHost::paintContent(QPainter& painter, QRect area) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    untracked([&] { m_root->paint(painter); });
}

bool ViewHost::isFocusScope() const
{
    return isWindow();
}

// Qt's own chain follows the order of creation, which says nothing here: views are built inside out, and rebuilt.
bool ViewHost::focusNextPrevChild(bool next)
{
    if (!isFocusScope())
        return QWidget::focusNextPrevChild(next);
    const QWidgetList controls = focusableWidgets(*this);
    if (const qsizetype count = controls.size()) {
        const qsizetype current = controls.indexOf(window()->focusWidget());
        // With three controls, forward goes from 2 to 0, and from no focus (-1) to 0; backward
        // goes from 0 or -1 to 2.
        const qsizetype target = next ? (current + 1) % count : (current > 0 ? current : count) - 1;
        QWidget* control = controls[target];
        control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        for (QWidget* outer = control; outer != this; outer = outer->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(outer))
                area->ensureWidgetVisible(control, 0, 16);
        }
    }
    return true;
}

QWidgetList focusableWidgets(const QWidget& container)
{
    QWidgetList controls = container.findChildren<QWidget*>();
    controls.removeIf([&](const QWidget* widget) {
        return !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !widget->isEnabled()
            || !widget->isVisibleTo(&container) || widget->window() != container.window();
    });
    return controls;
}

} // namespace tavelin
