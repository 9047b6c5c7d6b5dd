/*
 * Puts content into a scroll area whose stock bars are hidden, and draws a thumb or a fading foot
 * over it. The node takes part in layout and fits the hosted content to the area's width after
 * each layout pass and each change of content, which in turn sets the scroll range. The hidden
 * vertical bar remains the one holder of the scroll position: the overlays listen to its value and
 * range, and dragging the thumb writes to it.
 */
#include "uikit/ScrollView.h"

#include "model/DesignTokens.h"
#include "uikit/Node.h"
#include "uikit/Painting.h"
#include "uikit/ViewHost.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace tavelin {
namespace {

/// Drawn over a scroll area, and placed again whenever the area scrolls, its range changes or it is resized.
class OverScrollArea : public QWidget {
protected:
    // follow() is still pure virtual here, so each derived constructor makes the first call
    // itself. The parent is the area and not its viewport, which keeps the overlay in place while
    // the content scrolls.
    explicit OverScrollArea(QAbstractScrollArea& area)
        : QWidget(&area)
        , m_bar(*area.verticalScrollBar())
    {
        connect(&m_bar, &QScrollBar::valueChanged, this, &OverScrollArea::follow);
        connect(&m_bar, &QScrollBar::rangeChanged, this, &OverScrollArea::follow);
        area.installEventFilter(this);
    }

    virtual void follow() = 0;

    QScrollBar& bar() const { return m_bar; }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            follow();
        // Only watches: the area must still handle its own events.
        return false;
    }

    QScrollBar& m_bar;
};

/// The thumb alone, so that the content beside it stays clickable.
class OverlayThumb final : public OverScrollArea {
public:
    explicit OverlayThumb(QAbstractScrollArea& area)
        : OverScrollArea(area)
    {
        setObjectName(overlayScrollBarName);
        // Has Qt repaint the thumb when the pointer enters or leaves, as paintEvent() depends on
        // underMouse().
        setAttribute(Qt::WA_Hover);
        follow();
    }

private:
    static constexpr int breadth = overlayScrollBarBreadth;
    static constexpr int shortest = 28;

    // How far the top of the thumb can move, at least 1 because mouseMoveEvent() divides by it.
    int travel() const { return std::max(1, parentWidget()->height() - height()); }

    void follow() override
    {
        setVisible(bar().maximum() > 0);
        if (bar().maximum() <= 0)
            return;
        const double track = parentWidget()->height();
        // The thumb is to the track as the page is to the content. With a track and page of 400
        // and a maximum of 1200 it is 100 high and can travel 300, so a value of 600 puts it at
        // 150. The resize comes first, because travel() reads the new height.
        resize(breadth, std::max(shortest, qRound(track * bar().pageStep() / (bar().pageStep() + bar().maximum()))));
        move(parentWidget()->width() - breadth, qRound(double(travel()) * bar().value() / bar().maximum()));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect().adjusted(underMouse() ? 2 : 4, 2, -2, -2), capsuleRadius,
                    DesignTokens::inkTint(underMouse() ? 0.42 : 0.24));
    }

    void mousePressEvent(QMouseEvent* event) override { m_grip = event->pos().y(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The position is relative to the thumb, so y() is added and the grip taken off to get the
        // wanted top. In the example above, a top of 180 gives 180 * 1200 / 300 = 720. The bar
        // limits values beyond its range, and its signal then moves the thumb.
        bar().setValue(qRound(double(y() + event->pos().y() - m_grip) * bar().maximum() / travel()));
    }

    void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(&bar(), event); }

    int m_grip = 0;
};

/// Over the foot of the visible area while more lies below it, so that a line the edge cuts through reads as one that
/// goes on rather than as a clipped one. Clicks pass through it.
class EdgeFade final : public OverScrollArea {
public:
    EdgeFade(QAbstractScrollArea& area, const QColor& background)
        : OverScrollArea(area)
        , m_background(background)
    {
        setObjectName(edgeFadeName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        follow();
    }

private:
    void follow() override
    {
        setGeometry(0, parentWidget()->height() - scrollEdgeFadeLength, parentWidget()->width(), scrollEdgeFadeLength);
        setVisible(bar().value() < bar().maximum());
        raise();
    }

    void paintEvent(QPaintEvent*) override
    {
        QLinearGradient gradient(0, 0, 0, height());
        QColor clear = m_background;
        clear.setAlphaF(0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, m_background);
        QPainter(this).fillRect(rect(), gradient);
    }

    QColor m_background;
};

/// `stretched` is at least as high as the visible area.
enum class ContentHeight { own, stretched };

class ScrolledHost final : public ViewHost {
public:
    ScrolledHost(const View& content, ContentHeight height)
        : ViewHost(content)
        , m_isStretched(height == ContentHeight::stretched)
    {
    }

    void fitInto(QSize area)
    {
        // In an area 300 high, content of 120 gets 120, or 300 when stretched; content of 500 gets
        // 500 either way.
        resize(area.width(), std::max(heightForWidth(area.width()), m_isStretched ? area.height() : 0));
    }

    bool hasHeightForWidth() const override { return false; }

private:
    // Stretched content is offered the real height, so that its spacers have room to share out;
    // otherwise it may choose its own.
    QSizeF offer() const override { return {double(width()), m_isStretched ? height() : natural}; }

    bool m_isStretched;
};

void hideStockBars(QAbstractScrollArea& area)
{
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

/// Qt looks for the widget under the pointer only when the pointer moves, so a hovered row would stay lit, with its
/// buttons, as the wheel carries it away.
class HoverFollowingArea final : public QScrollArea {
    void wheelEvent(QWheelEvent* event) override
    {
        QScrollArea::wheelEvent(event);
        // An unaccepted wheel event needs no follow-up, and during a drag a move without buttons
        // would contradict the one that is held.
        if (!event->isAccepted() || event->buttons() != Qt::NoButton)
            return;
        QMouseEvent standstill(QEvent::MouseMove, window()->mapFromGlobal(event->globalPosition()),
                               event->globalPosition(), Qt::NoButton, Qt::NoButton, event->modifiers());
        // Goes to the native window's handle, so that Qt works out afresh which widget is entered
        // and which is left.
        QCoreApplication::sendEvent(window()->windowHandle(), &standstill);
    }
};

class ScrollNode final : public Node {
public:
    ScrollNode(const View& content, ScrollIndicator indicator, ContentHeight height,
               const std::optional<QColor>& fadeInto = std::nullopt)
        : m_area(new HoverFollowingArea)
        , m_host(new ScrolledHost(content, height))
    {
        hideStockBars(*m_area);
        // Focus by click alone keeps the area itself out of the Tab order.
        m_area->setFocusPolicy(Qt::ClickFocus);
        m_area->setWidget(m_host);
        m_area->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget(), which turns the filling of the background on.
        m_host->setAutoFillBackground(false);
        m_host->onContentChanged = [this] {
            // The node's own size matters to its surroundings only once it was measured from the
            // content; the host is refitted in either case.
            if (m_isSizedByContent)
                invalidate();
            fitContent();
        };
        if (indicator == ScrollIndicator::shown)
            useOverlayScrollBar(*m_area);
        if (fadeInto)
            new EdgeFade(*m_area, *fadeInto);
        attach(m_area);
    }

    // The widget goes a little later, but the bindings of the content must end now.
    ~ScrollNode() override
    {
        if (widget()) {
            // Cleared first, so that emptying the content cannot call back into a node that is
            // being destroyed.
            m_host->onContentChanged = nullptr;
            m_host->setContent({});
        }
    }

private:
    Arrangement arrange(QSizeF offer) override
    {
        // A negative side asks for the natural size. With both sides given, the offer is taken
        // without measuring; otherwise the missing side comes from the content, and the flag stays
        // set from then on.
        if (offer.width() >= 0 && offer.height() >= 0)
            return {{offer}};
        m_isSizedByContent = true;
        const QSize content = m_host->fittingSize({offer.width(), natural});
        return {{{offer.width() < 0 ? content.width() : offer.width(),
                  offer.height() < 0 ? content.height() : offer.height()}}};
    }

    void didLayOut() override
    {
        fitContent();
        // A new height of the area can leave the host's size as it was, and then no resize prompts
        // it to lay out again. The exchange stores the new height while comparing it with the
        // last.
        if (!m_host->isVisible() || std::exchange(m_shownHeight, m_area->height()) != m_area->height())
            m_host->layOut();
    }

    void fitContent()
    {
        if (!frame().isEmpty())
            m_host->fitInto(m_area->size());
    }

    QScrollArea* m_area;
    ScrolledHost* m_host;
    int m_shownHeight = 0;
    bool m_isSizedByContent = false;
};

} // namespace

View ScrollView(const View& content, ScrollIndicator indicator)
{
    return View(std::make_shared<ScrollNode>(content, indicator, ContentHeight::own));
}

View FadingScrollView(const View& content, const QColor& background)
{
    return View(std::make_shared<ScrollNode>(content, ScrollIndicator::hidden, ContentHeight::own, background));
}

View ScrollViewIfNeeded(const View& content, ScrollIndicator indicator)
{
    return View(std::make_shared<ScrollNode>(content, indicator, ContentHeight::stretched));
}

void useOverlayScrollBar(QAbstractScrollArea& area)
{
    hideStockBars(area);
    // Owned by the area, as its child widget.
    new OverlayThumb(area);
}

} // namespace tavelin
